/*
 * Checks how CredentialStore divides a password between the credentials file and the keyring, and
 * what it tells the login about the place. A table of cases takes a load, a save and a second run
 * through each mix of remembering and keyring state; the single tests after it cover a missing
 * file or keyring, late answers and the choice of key. The fixture holds a temporary home folder
 * and a FakeKeyring, whose answers arrive only when Settle or Release lets them. Its Load and Save
 * settle at once, while tests about the time in between call the store directly.
 */
#include "core/CredentialStore.h"

#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/ProgramSettings.h"
#include "core/StoredCredentials.h"
#include "support/FakeKeyring.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using RowPrinting::PrintTo;

// The list server of a ClientSettings whose host and port were not set, written as host:port. Most
// tests leave both alone, so their passwords are kept under this key.
const QString kListServer = QStringLiteral("127.0.0.1:14922");
const QString kAccount = QStringLiteral("boss");

// One login through the store: what the file and the keyring hold before, what the
// dialog then shows, and where the password typed at OK ends up.
struct CredentialCase {
    const char* name;
    // Null means the file holds no password. A value also serves as the password saved at OK;
    // without one, "typed" is saved.
    std::optional<std::string> filePassword;
    std::optional<std::string> keyringPassword;
    // False stands for a keyring that fails, so the password has to stay in the file if it is to
    // be remembered.
    bool keyringAnswers;
    bool remember;
    std::string wantLoaded;
    std::optional<std::string> wantFilePassword;
    std::optional<std::string> wantKeyringPassword;
    PasswordPlace wantPlace;
};

class CredentialStoreTest : public ::testing::Test {
protected:
    // The file is opened anew each time, so a second store behaves like the next run of the
    // program. The keyring is passed as a plain pointer and stays the fixture's, which has to
    // outlive the store.
    std::unique_ptr<CredentialStore> OpenStore(const Keyring* withKeyring) const {
        return std::make_unique<CredentialStore>(StoredCredentials::Open(home.folder()), withKeyring);
    }

    // A load as the login dialog does it: the keyring's password, when it comes, fills it.
    static void Load(CredentialStore& store, ClientSettings& settings) {
        // Connected before the load, so that no answer is missed, and disconnected after it,
        // because the lambda refers to settings and the store may live longer than they do.
        const QMetaObject::Connection filling = QObject::connect(
            &store, &CredentialStore::passwordLookedUp,
            [&settings](const std::string&, const std::optional<std::string>& password) {
                if (password)
                    settings.Password = *password;
            });
        store.Load(settings);
        FakeKeyring::Settle();
        QObject::disconnect(filling);
    }

    // Lets the keyring's answer arrive before returning, so the caller sees the final state and
    // not the one in which the file still holds the password for the time being.
    static void Save(CredentialStore& store, const ClientSettings& settings) {
        store.Save(settings);
        FakeKeyring::Settle();
    }

    // Without a password the file still gets the account name, which tells the next load whose
    // password to ask the keyring for.
    void StoreInFile(const std::optional<std::string>& password) const {
        ClientSettings stored;
        stored.AccountName = kAccount.toStdString();
        stored.Password = password.value_or("");
        const auto file = StoredCredentials::Open(home.folder());
        ASSERT_TRUE(file);
        file->Save(stored, password ? StoredCredentials::Password::Kept : StoredCredentials::Password::Left);
    }

    // HoldsPassword is asked first because a loaded empty password would look like none: null
    // means nothing is kept, "" means an empty password is.
    std::optional<std::string> FilePassword() const {
        const auto file = StoredCredentials::Open(home.folder());
        if (!file || !file->HoldsPassword())
            return std::nullopt;
        ClientSettings loaded;
        file->Load(loaded);
        return loaded.Password;
    }

    // Reads the fake's map directly instead of asking the keyring, so a check does not add to its
    // count of calls.
    std::optional<std::string> KeyringPassword(const QString& account = kAccount) const {
        const auto kept = keyring.passwords.find({kListServer, account});
        if (kept == keyring.passwords.end())
            return std::nullopt;
        return kept->second;
    }

    const TestHome home;
    FakeKeyring keyring;
};

// WithParamInterface adds GetParam to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class CredentialCases : public CredentialStoreTest, public ::testing::WithParamInterface<CredentialCase> {};

// In the first row the file holds no password and the keyring holds "kept": the load shows "kept",
// "typed" is saved, the keyring then holds "typed" and the file still none. The next run must show
// "typed" again.
TEST_P(CredentialCases, LoadAndSaveKeepThePasswordWhereTheBoxAndTheKeyringSay) {
    const CredentialCase& row = GetParam();
    StoreInFile(row.filePassword);
    if (row.keyringPassword)
        keyring.passwords[{kListServer, kAccount}] = *row.keyringPassword;
    keyring.answers = row.keyringAnswers;

    const auto store = OpenStore(&keyring);
    ClientSettings settings;
    // A name that the load has to replace with the one from the file.
    settings.AccountName = "stranger";
    settings.RememberPassword = row.remember;
    Load(*store, settings);
    EXPECT_EQ(settings.AccountName, "boss");
    EXPECT_EQ(settings.Password, row.wantLoaded);

    settings.Password = row.filePassword.value_or("typed");
    Save(*store, settings);
    EXPECT_EQ(FilePassword(), row.wantFilePassword);
    EXPECT_EQ(KeyringPassword(), row.wantKeyringPassword);
    EXPECT_EQ(store->Place(row.remember, settings), row.wantPlace);

    // A fresh store on the same file and keyring proves that the password was really kept, or
    // really forgotten, and not just remembered by the first store.
    ClientSettings nextRun;
    nextRun.RememberPassword = row.remember;
    Load(*OpenStore(&keyring), nextRun);
    EXPECT_EQ(nextRun.AccountName, "boss");
    EXPECT_EQ(nextRun.Password, row.remember ? row.filePassword.value_or("typed") : "");
}

// The last argument turns each row's name into the test's name, so the names must be unique and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Rows, CredentialCases,
    ::testing::Values(CredentialCase{"TickedWithAKeyringKeepsItThereAndTheFileWithoutIt", std::nullopt,
                                     "kept", true, true, "kept", std::nullopt, "typed",
                                     PasswordPlace::Keyring},
                      CredentialCase{"TickedWithoutAKeyringKeepsItEncipheredInTheFile", "old", std::nullopt,
                                     false, true, "old", "old", std::nullopt, PasswordPlace::File},
                      CredentialCase{"UntickedForgetsItInTheKeyringAndTheFile", "old", "kept", true, false,
                                     "", std::nullopt, std::nullopt, PasswordPlace::NotKept},
                      CredentialCase{"UntickedWithoutAKeyringTakesItOutOfTheFile", "old", std::nullopt, false,
                                     false, "", std::nullopt, std::nullopt, PasswordPlace::NotKept},
                      CredentialCase{"AnOldFilePasswordMovesToTheKeyring", "old", std::nullopt, true, true,
                                     "old", std::nullopt, "old", PasswordPlace::Keyring},
                      // The file holds a password only after a run whose keyring did not answer.
                      CredentialCase{"AFilePasswordIsNewerThanTheKeyringOne", "newer", "stale", true, true,
                                     "newer", std::nullopt, "newer", PasswordPlace::Keyring}),
    [](const ::testing::TestParamInfo<CredentialCase>& info) { return std::string(info.param.name); });

TEST_F(CredentialStoreTest, WithoutAKeyringTheFileKeepsThePasswordAsBefore) {
    const auto store = OpenStore(nullptr);
    ClientSettings settings;
    settings.Password = "secret";
    Save(*store, settings);
    EXPECT_EQ(FilePassword(), "secret");
    // With no keyring to ask there is no Looking stage: the place is known at once.
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::File);
    EXPECT_EQ(store->Place(false, settings), PasswordPlace::NotKept);
}

TEST_F(CredentialStoreTest, WithoutAFileNothingIsReadOrKeptAnywhere) {
    keyring.passwords[{kListServer, QStringLiteral("super")}] = "kept";
    CredentialStore store(nullptr, &keyring);
    ClientSettings settings;
    Load(store, settings);
    EXPECT_EQ(settings.Password, "");
    settings.Password = "typed";
    Save(store, settings);
    EXPECT_EQ(store.Place(true, settings), PasswordPlace::NotKept);
    // Without a file the keyring is not even asked. Its one entry stays as it was, and the typed
    // password is not added to it.
    EXPECT_EQ(keyring.calls, 0);
    EXPECT_EQ(keyring.passwords.size(), 1u);
}

TEST_F(CredentialStoreTest, ThePlaceAsksTheKeyringOnceAndFollowsWhatLaterCallsTell) {
    const auto store = OpenStore(&keyring);
    int changes = 0;
    QObject::connect(store.get(), &CredentialStore::placeChanged, [&changes] { ++changes; });
    ClientSettings settings;
    EXPECT_EQ(store->Place(false, settings), PasswordPlace::NotKept);
    EXPECT_EQ(keyring.calls, 0) << "not remembering needs no keyring";
    // The first question with remembering on starts the one call to the keyring. The second comes
    // while that call is still open and must not start another, so the count is 1 after the
    // answer.
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::Looking);
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::Looking);
    FakeKeyring::Settle();
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::Keyring);
    EXPECT_EQ(keyring.calls, 1);
    EXPECT_EQ(changes, 1);

    // A keyring that fails at a later save moves the place from Keyring to File without a new
    // question, and placeChanged fires a second time.
    keyring.answers = false;
    Save(*store, settings);
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::File);
    EXPECT_EQ(changes, 2);
    // The password was never set, so an empty one is saved. It counts as held by the file, which
    // is why "" is expected and not null.
    EXPECT_EQ(FilePassword(), "");
}

// A keyring that is asking the user to unlock it answers late: nothing waits for it,
// the file keeps the password meanwhile, and a refusal is said at once.
TEST_F(CredentialStoreTest, AnAnswerThatTakesItsTimeIsNeverWaitedFor) {
    keyring.passwords[{kListServer, kAccount}] = "kept";
    StoreInFile(std::nullopt);
    // Answers are now kept back until Release, so even Settle, which runs the waiting events,
    // brings none.
    keyring.held = true;
    const auto store = OpenStore(&keyring);
    std::vector<std::optional<std::string>> lookedUp;
    int refusals = 0;
    QObject::connect(store.get(), &CredentialStore::passwordLookedUp,
                     [&lookedUp](const std::string& account, const std::optional<std::string>& password) {
                         EXPECT_EQ(account, "boss");
                         lookedUp.push_back(password);
                     });
    QObject::connect(store.get(), &CredentialStore::passwordRefused, [&refusals] { ++refusals; });
    ClientSettings settings;
    store->Load(settings);
    FakeKeyring::Settle();
    EXPECT_TRUE(store->LookingForPassword());
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::Looking);
    EXPECT_TRUE(lookedUp.empty());
    keyring.Release();
    EXPECT_FALSE(store->LookingForPassword());
    ASSERT_EQ(lookedUp.size(), 1u);
    EXPECT_EQ(lookedUp.front(), "kept");

    settings.Password = "typed";
    store->Save(settings);
    EXPECT_EQ(FilePassword(), "typed") << "kept in the file until the keyring has taken it";
    // Only now does the keyring's consent arrive, and the copy in the file is taken out. Removing
    // it at the save would lose the password if the keyring then refused.
    keyring.Release();
    EXPECT_EQ(FilePassword(), std::nullopt);
    EXPECT_EQ(refusals, 0);

    // From here the keyring refuses. The file keeps "refused", and passwordRefused fires for the
    // first refusal but not again for the same save repeated.
    keyring.answers = false;
    settings.Password = "refused";
    store->Save(settings);
    keyring.Release();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(FilePassword(), "refused");
    EXPECT_EQ(store->Place(true, settings), PasswordPlace::File);
    store->Save(settings);
    keyring.Release();
    EXPECT_EQ(refusals, 1) << "the user was already told the file keeps it";

    // Only the newest save decides: an older answer does not take the newer password out.
    keyring.answers = true;
    // Two saves are open at once, "refused" while the keyring answers and "newest" after it has
    // stopped, and one Release settles both. If the first one's success cleared the file, "newest"
    // would be kept nowhere.
    store->Save(settings);
    settings.Password = "newest";
    keyring.answers = false;
    store->Save(settings);
    keyring.Release();
    EXPECT_EQ(FilePassword(), "newest");
}

// The store goes away with a look-up and a save still open. The late answers must not reach it,
// and since nobody acts on them, the file keeps "typed".
TEST_F(CredentialStoreTest, AnAnswerForAStoreThatIsGoneGoesNowhere) {
    keyring.held = true;
    StoreInFile(std::nullopt);
    {
        const auto store = OpenStore(&keyring);
        ClientSettings settings;
        store->Load(settings);
        settings.Password = "typed";
        store->Save(settings);
    }
    keyring.Release();
    EXPECT_EQ(FilePassword(), "typed");
}

// The file loads "boss" and the user types "other", so one save has to forget both accounts on
// this list server. Of the three entries only the one under "elsewhere:1" is left.
TEST_F(CredentialStoreTest, NotRememberingForgetsTheLoadedAccountWhenAnotherIsTyped) {
    StoreInFile(std::nullopt);
    keyring.passwords[{kListServer, kAccount}] = "boss's";
    keyring.passwords[{kListServer, QStringLiteral("other")}] = "other's";
    keyring.passwords[{QStringLiteral("elsewhere:1"), kAccount}] = "elsewhere";
    const auto store = OpenStore(&keyring);
    ClientSettings settings;
    Load(*store, settings);
    settings.AccountName = "other";
    settings.RememberPassword = false;
    Save(*store, settings);
    EXPECT_EQ(KeyringPassword(), std::nullopt);
    EXPECT_EQ(KeyringPassword(QStringLiteral("other")), std::nullopt);
    EXPECT_EQ(keyring.passwords.size(), 1u) << "another list server's password is its own";
}

TEST_F(CredentialStoreTest, TheKeyIsTheListServerAndTheAccountAsTheUserSeesIt) {
    const auto store = OpenStore(&keyring);
    ClientSettings settings;
    settings.ListServerHost = "list.example";
    settings.ListServerPort = "1234";
    settings.AccountName = "Ren\xe9";
    settings.Password = "pw";
    Save(*store, settings);
    // The account is held as bytes, with \xe9 for the accented letter, but the key has the
    // character U+00E9. The host and port are joined to "list.example:1234". A missing key makes
    // at() throw, which fails the test.
    EXPECT_EQ(keyring.passwords.at({QStringLiteral("list.example:1234"), QStringLiteral("Ren\u00e9")}), "pw");
}

// The folder is given with a slash at its end and shown without it, so that the full stop follows
// the folder's name. The texts for the other places do not mention the folder.
TEST(PasswordPlaceText, SaysWhereThePasswordIsKept) {
    EXPECT_EQ(PasswordPlaceText(PasswordPlace::Keyring, "/home/ann/.config/admora/"),
              "The password is kept in the desktop's keyring.");
    EXPECT_EQ(PasswordPlaceText(PasswordPlace::File, "/home/ann/.config/admora/"),
              "No keyring answered: the password is kept in an owner-only file in /home/ann/.config/admora.");
    EXPECT_EQ(PasswordPlaceText(PasswordPlace::NotKept, "/home/ann/.config/admora/"),
              "The password is not kept.");
    EXPECT_EQ(PasswordPlaceText(PasswordPlace::Looking, "/home/ann/.config/admora/"),
              "Looking for the keyring\u2026");
    EXPECT_EQ(PasswordRefusedText("/home/ann/.config/admora/"),
              "The keyring refused the password: it is kept in an owner-only file in /home/ann/.config/admora.");
}

} // namespace
