/*
 * Keeps the login password in two places, the settings file and the keyring, and moves it from the
 * first to the second once the keyring confirms. Load and Save do their file work at once, while
 * keyring answers arrive later in callbacks that may find the state changed. Each answer passes
 * through Noted, which maintains what Place reports. The flags and the save counter decide whether
 * a late answer still counts.
 */
#include "core/CredentialStore.h"

#include "core/ClientSettings.h"
#include "core/StoredCredentials.h"
#include "core/WireText.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString ListServerOf(const ClientSettings& settings) {
    return QString::fromStdString(settings.ListServerHost + ':' + settings.ListServerPort);
}

QString AccountOf(const std::string& account) {
    return TextFromWire(account);
}

QString ShownFolder(const QString& folder) {
    QString shown = QDir::toNativeSeparators(folder);
    // "/home/a/" is shown as "/home/a", while the root "/" keeps its only character.
    if (shown.size() > 1 && shown.endsWith(QDir::separator()))
        shown.chop(1);
    return shown;
}

} // namespace

QString PasswordPlaceText(PasswordPlace place, const QString& folder) {
    switch (place) {
    case PasswordPlace::Keyring:
        return QCoreApplication::translate("CredentialStore", "The password is kept in the desktop's keyring.");
    case PasswordPlace::File:
        return QCoreApplication::translate("CredentialStore", "No keyring answered: the password is kept in an owner-only file in %1.")
            .arg(ShownFolder(folder));
    case PasswordPlace::Looking:
        return QCoreApplication::translate("CredentialStore", "Looking for the keyring\u2026");
    case PasswordPlace::NotKept:
        break;
    }
    return QCoreApplication::translate("CredentialStore", "The password is not kept.");
}

QString PasswordRefusedText(const QString& folder) {
    return QCoreApplication::translate("CredentialStore", "The keyring refused the password: it is kept in an owner-only file in %1.")
        .arg(ShownFolder(folder));
}

CredentialStore::CredentialStore(std::unique_ptr<StoredCredentials> file, const Keyring* keyring, QObject* parent)
    : QObject(parent), m_file(std::move(file)), m_keyring(keyring) {
    // With no keyring the answer is known from the start, so Place can say File without asking.
    if (m_keyring == nullptr)
        m_keyringAnswers = false;
}

CredentialStore::~CredentialStore() = default;

// Only NoKeyring counts as no answer; a keyring that refuses a request still answers. The first
// outcome always differs from the unset state and so emits placeChanged, later ones only when they
// change it.
void CredentialStore::Noted(Keyring::Outcome outcome) {
    const bool answers = outcome != Keyring::Outcome::NoKeyring;
    if (m_keyringAnswers == answers)
        return;
    m_keyringAnswers = answers;
    emit placeChanged();
}

void CredentialStore::Load(ClientSettings& settings) {
    m_lookingForPassword = false;
    if (!m_file)
        return;
    // Kept because the file's Load may replace the password before RememberPassword is known; when
    // it is off, the caller's password is put back.
    const std::string before = settings.Password;
    m_file->Load(settings);
    m_keptAccount = settings.AccountName;
    if (!settings.RememberPassword) {
        settings.Password = before;
        return;
    }
    if (m_keyring == nullptr)
        return;
    // A password still in the file wins over the keyring's. The keyring is read even then, but
    // only to learn whether it answers.
    const bool fromFile = m_file->HoldsPassword();
    m_lookingForPassword = !fromFile;
    m_keyringAsked = true;
    m_keyring->Read(ListServerOf(settings), AccountOf(settings.AccountName), this,
                    [this, fromFile, account = settings.AccountName](const Keyring::ReadResult& kept) {
                        Noted(kept.outcome);
                        // A later Load clears the flag first, so an answer arriving after a Load
                        // that does not look for a password is dropped.
                        if (fromFile || !m_lookingForPassword)
                            return;
                        m_lookingForPassword = false;
                        // Any outcome but Done is passed on as no password, so the receiver cannot
                        // tell a missing entry from a missing keyring.
                        emit passwordLookedUp(account, kept.outcome == Keyring::Outcome::Done
                                                           ? std::optional<std::string>(kept.password)
                                                           : std::nullopt);
                    });
}

void CredentialStore::Save(const ClientSettings& settings) {
    if (!m_file)
        return;
    // Numbers this save, so that its callback can tell whether a newer one has begun. With saves 1
    // and 2 under way, the answer to 1 no longer touches the file.
    const std::uint64_t save = ++m_saves;
    const QString listServer = ListServerOf(settings);
    const auto noted = [this](Keyring::Outcome outcome) { Noted(outcome); };
    if (!settings.RememberPassword) {
        if (m_keyring != nullptr) {
            m_keyringAsked = true;
            m_keyring->Forget(listServer, AccountOf(settings.AccountName), this, noted);
            // If "a" was loaded and "b" is now typed, both entries are forgotten. This must come
            // before m_keptAccount is overwritten below.
            if (!m_keptAccount.empty() && m_keptAccount != settings.AccountName)
                m_keyring->Forget(listServer, AccountOf(m_keptAccount), this, noted);
        }
        m_file->Save(settings, StoredCredentials::Password::Left);
        m_keptAccount = settings.AccountName;
        return;
    }
    // Written before the keyring is asked, so the password survives if the program ends before the
    // answer.
    m_file->Save(settings, StoredCredentials::Password::Kept);
    m_keptAccount = settings.AccountName;
    if (m_keyring == nullptr)
        return;
    m_keyringAsked = true;
    m_keyring->Write(listServer, AccountOf(settings.AccountName), settings.Password, this,
                     [this, save, kept = settings](Keyring::Outcome outcome) {
                         // Said only where the user was told, or not yet told, the keyring keeps it.
                         const bool toldKeyring = m_keyringAnswers.value_or(true);
                         // Comes after toldKeyring is read, since it overwrites that state, and
                         // before the save check, since even an outdated answer tells whether a
                         // keyring is there.
                         Noted(outcome);
                         if (save != m_saves)
                             return;
                         // The file is written again from the settings copied at the time of the
                         // Save, this time without the password. On any other outcome the file
                         // keeps it.
                         if (outcome == Keyring::Outcome::Done)
                             m_file->Save(kept, StoredCredentials::Password::Left);
                         else if (toldKeyring)
                             emit passwordRefused();
                     });
}

PasswordPlace CredentialStore::Place(bool remember, const ClientSettings& settings) {
    if (!m_file || !remember)
        return PasswordPlace::NotKept;
    if (m_keyringAnswers.has_value())
        return *m_keyringAnswers ? PasswordPlace::Keyring : PasswordPlace::File;
    // Load and Save set the same flag, so repeated calls while an answer is pending start no
    // further read. The password read here is ignored; only the outcome matters.
    if (!m_keyringAsked) {
        m_keyringAsked = true;
        m_keyring->Read(ListServerOf(settings), AccountOf(settings.AccountName), this,
                        [this](const Keyring::ReadResult& kept) { Noted(kept.outcome); });
    }
    return PasswordPlace::Looking;
}
