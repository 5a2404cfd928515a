/*
 * Checks where the client keeps its files and who may read them, by running the real functions on
 * throwaway folders and looking at the paths, contents and mode bits that result. The tests change
 * process-wide state such as environment variables, the umask and the working directory, so guard
 * objects or explicit calls put it back before the next test. Further tests cover the start
 * folders of file dialogs and the settings read from the file and the environment.
 */
#include "core/ProgramFolder.h"

#include "support/TestHome.h"
#include "core/ClientSettings.h"
#include "core/DialogFolders.h"
#include "core/MessageHistory.h"
#include "core/OptionsFile.h"
#include "core/Player.h"
#include "core/ProgramSettings.h"
#include "core/ServerFolderName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv final {
public:
    // The old value is read before the variable changes, so the destructor can put it back even
    // when a test returns early from a failed ASSERT.
    ScopedEnv(const char* name, const std::optional<QString>& value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_old = qEnvironmentVariable(name);
        // A value that is present but empty still sets the variable, to an empty string; only
        // nullopt removes it. The table of folder choices needs both states.
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    // Guards are destroyed in reverse order, so two of them on the same variable unwind properly:
    // the inner one restores the outer one's value, then the outer one restores the original.
    ~ScopedEnv() {
        if (m_old)
            qputenv(m_name, m_old->toLocal8Bit());
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    // Holds nothing if the variable was not set at all, which tells the destructor to unset it
    // instead of leaving it empty.
    std::optional<QString> m_old;
};

TEST(ProgramFolder, ChoosesByOptionEnvironmentAndConfigFolder) {
    const TestHome home;
    const QString root = QDir(home.folder()).absolutePath();
    struct Case {
        const char* name;
        QString option;
        std::optional<QString> admoraHome;
        std::optional<QString> xdgConfig;
        QString expected;
    };
    // The rows go down the order of precedence: option, then ADMORA_HOME, then XDG_CONFIG_HOME,
    // then .config under HOME. The first two name the folder itself, while the config folders get
    // "admora/" added. Each expected path ends in exactly one slash, also when the option already
    // had one.
    const Case cases[] = {
        {"--home wins", root + "/opt", root + "/env", root + "/xdg", root + "/opt/"},
        {"--home with a trailing slash", root + "/opt/", std::nullopt, std::nullopt, root + "/opt/"},
        {"then ADMORA_HOME", "", root + "/env", root + "/xdg", root + "/env/"},
        {"then the config folder", "", std::nullopt, root + "/xdg", root + "/xdg/admora/"},
        {"an empty ADMORA_HOME counts as unset", "", QString(""), root + "/xdg", root + "/xdg/admora/"},
        {"a relative config folder is ignored", "", std::nullopt, QString("relative"),
         root + "/.config/admora/"},
        {"no config folder", "", std::nullopt, std::nullopt, root + "/.config/admora/"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // HOME points into the test's folder, so the rows that fall back to .config do not make
        // folders in the real home.
        const ScopedEnv homeEnv("HOME", root);
        const ScopedEnv admoraHome("ADMORA_HOME", row.admoraHome);
        const ScopedEnv xdg("XDG_CONFIG_HOME", row.xdgConfig);
        const QString folder = ProgramFolder(row.option);
        EXPECT_EQ(folder, row.expected);
        // The call must also have made the folder, not just worked out its name.
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

TEST(ProgramFolder, MakesARelativeHomeAbsolute) {
    const TestHome home;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(home.folder());
    const QString folder = ProgramFolder("portable");
    // The working directory belongs to the whole process, so it is put back before the check and
    // before the temporary folder goes away.
    QDir::setCurrent(previous);
    EXPECT_EQ(folder, QDir(home.folder()).absolutePath() + "/portable/");
}

// The process's umask for the life of the object.
class ScopedUmask final {
public:
    // umask() sets the new mask and returns the previous one, so a single call both changes and
    // saves it.
    explicit ScopedUmask(mode_t mask) : m_old(umask(mask)) {}
    ~ScopedUmask() { umask(m_old); }

private:
    mode_t m_old;
};

// The mode bits as ls shows them in octal.
unsigned ModeOf(const QString& path) {
    // The mask 0777 strips the file type bits that st_mode also carries. A failed stat gives 0,
    // which matches neither 0700 nor 0600, so a missing file fails the check.
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

TEST(ProgramFolder, IsMadeForTheOwnerOnlyWhateverTheUmask) {
    const TestHome home;
    // A plain mkdir with mode 0777 would give 0755 under the first mask and 0777 under the second,
    // so 0700 under both shows that the mode does not depend on the umask.
    for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const ScopedUmask umaskForTheCase(mask);
        // The mask is printed in decimal, giving made18 and made0, so each round has a folder of
        // its own to create.
        const QString folder = ProgramFolder(home.path(QString("made%1/admora").arg(mask)));
        EXPECT_EQ(ModeOf(folder), 0700u);
    }
}

TEST(ProgramFolder, EveryFileTheClientWritesInItIsTheOwnersOnly) {
    struct Case {
        const char* name;
        QString file;
        std::function<void(const QString& folder)> write;
    };
    // The lambdas in the table hold references to settings and player, so both must be declared
    // before it. The account "bob" is what names the file messages_bob.txt.
    const ClientSettings settings;
    Player player(7, 0, settings);
    player.account = "bob";
    const Case cases[] = {
        {"a history", "pms/" + ServerFolderName("Alpha") + "/messages_bob.txt",
         [&](const QString& folder) {
             EXPECT_TRUE(AppendHistory(ServerHistoryFolder(folder, "Alpha"), player, kHistorySent, "hello", 0).isEmpty());
         }},
        {"the options file", kOptionsFileName,
         [&](const QString& folder) { SaveOptions(settings, folder, nullptr); }},
        {"the settings file", kSettingsFileName, [](const QString& folder) { SaveLastServer(folder, "Alpha"); }},
        {"a file saved through the client", "saved.txt",
         [](const QString& folder) {
             QSaveFile file(folder + "saved.txt");
             // An ASSERT here leaves only the lambda, and the test goes on; the existence check
             // after the call then stops it.
             ASSERT_TRUE(OpenOwnerOnly(file));
             file.write("text");
             ASSERT_TRUE(file.commit());
         }},
    };
    // With no mask bits set, a file created with the usual mode 0666 would keep it and fail the
    // check, where a stricter umask could hide the mistake.
    const ScopedUmask noMask(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestHome home;
        const QString folder = ProgramFolder(home.path("admora"));
        c.write(folder);
        ASSERT_TRUE(QFileInfo::exists(folder + c.file));
        EXPECT_EQ(ModeOf(folder + c.file), 0600u);
        // Climbs through the subfolders that the write had to make: for the history, the server's
        // folder and then pms. A path without its closing slash is shorter than folder once the
        // program folder is reached, and that ends the loop.
        for (QString made = QFileInfo(folder + c.file).path(); made.size() >= folder.size();
             made = QFileInfo(made).path())
            EXPECT_EQ(ModeOf(made), 0700u) << made.toStdString();
        // Written again over the first: still the owner's only.
        c.write(folder);
        EXPECT_EQ(ModeOf(folder + c.file), 0600u);
    }
}

TEST(ProgramFolder, AnOpenFolderIsTightenedOnceWithALineForTheLog) {
    const TestHome home;
    // The path is put together by hand and not by ProgramFolder(), so that the folder starts out
    // open to others.
    const QString folder = home.path("admora/");
    ASSERT_TRUE(QDir().mkpath(folder + "pms"));
    home.Write("admora/pms/messages_bob.txt", "You (1.1.2003):\r\n");
    home.Write("admora/admora.ini", "[Settings]\n");
    // The modes are set explicitly because those given at creation depend on the umask of whoever
    // runs the test.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder + "pms").constData(), 0775), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder + "pms/messages_bob.txt").constData(), 0644), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder + "admora.ini").constData(), 0666), 0);

    const QString line = TightenProgramFolder(folder);
    // The log line names the folder in its cleaned form, without the closing slash.
    EXPECT_TRUE(line.contains(QDir::cleanPath(folder))) << line.toStdString();
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder + "pms"), 0700u);
    EXPECT_EQ(ModeOf(folder + "pms/messages_bob.txt"), 0600u);
    EXPECT_EQ(ModeOf(folder + "admora.ini"), 0600u);
    EXPECT_EQ(home.Read("admora/pms/messages_bob.txt"), "You (1.1.2003):\r\n") << "contents stay";
    EXPECT_TRUE(TightenProgramFolder(folder).isEmpty()) << "once only: nothing is left to say";
}

TEST(ProgramFolder, TellsWhatLiesInsideIt) {
    const TestHome home;
    const QString folder = ProgramFolder(home.path("admora"));
    home.Write("admora/admora.ini", "x");
    // This name shares the beginning "admora" with the folder, so comparing the two as strings
    // without a separator would wrongly count it as inside.
    home.Write("admora-old.ini", "x");
    ASSERT_TRUE(QDir().mkpath(home.path("elsewhere")));
    home.Write("elsewhere/notes.txt", "x");
    // Makes a link in elsewhere that points to the settings file. Its own path lies outside the
    // folder, so the answer depends on following the link.
    ASSERT_TRUE(QFile::link(folder + "admora.ini", home.path("elsewhere/link.ini")));
    struct Case {
        const char* name;
        QString path;
        bool inside;
    };
    const Case cases[] = {
        {"a file in it", folder + "admora.ini", true},
        {"the folder itself", folder, true},
        {"through ..", home.path("elsewhere/../admora/admora.ini"), true},
        {"a link to a file in it", home.path("elsewhere/link.ini"), true},
        {"a name that only begins like it", home.path("admora-old.ini"), false},
        {"another folder", home.path("elsewhere/notes.txt"), false},
        {"a file that is not there", home.path("nowhere.txt"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.path, folder), c.inside) << c.name;
}

TEST(DialogFolders, StartInTheLastFolderOfTheirPurposeOrAtHomeNeverInTheProgramFolder) {
    const TestHome home;
    const QString root = QDir(home.folder()).absolutePath();
    const ScopedEnv homeEnv("HOME", root);
    const QString folder = ProgramFolder(root + "/admora");
    ASSERT_TRUE(QDir().mkpath(root + "/levels"));
    ASSERT_TRUE(QDir().mkpath(root + "/logs"));
    ASSERT_TRUE(QDir().mkpath(folder + "pms"));
    struct Case {
        const char* name;
        DialogPurpose purpose;
        QString chosen;
        QString start;
    };
    // The rows run in order against one program folder and build on what is remembered there. The
    // first must come before the second, which stores a folder for Upload.
    const Case cases[] = {
        {"nothing chosen yet", DialogPurpose::Upload, {}, root},
        {"the folder of the last file", DialogPurpose::Upload, root + "/levels/a.nw", root + "/levels"},
        {"each purpose its own", DialogPurpose::SaveLog, root + "/logs/log.txt", root + "/logs"},
        {"a file of the program folder is not remembered", DialogPurpose::SaveHistory, folder + "pms/x.rtf", root},
        {"nor the folder itself", DialogPurpose::SaveCopy, folder, root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.chosen.isEmpty())
            RememberDialogFolder(folder, c.purpose, c.chosen);
        EXPECT_EQ(DialogStartFolder(folder, c.purpose), c.start);
    }
    EXPECT_EQ(DialogStartFolder(folder, DialogPurpose::Upload), root + "/levels") << "kept for the next run";
    ASSERT_TRUE(QDir(root + "/levels").removeRecursively());
    EXPECT_EQ(DialogStartFolder(folder, DialogPurpose::Upload), root) << "a folder that is gone";
    // With HOME inside the program folder, falling back to it would break the rule, so the folder
    // above is expected. The canonical path is compared because the temporary folder may itself be
    // reached through a link.
    const ScopedEnv homeIsTheProgramFolder("HOME", folder);
    EXPECT_EQ(DialogStartFolder(folder, DialogPurpose::SaveText), QFileInfo(root).canonicalFilePath());
}

TEST(ProgramSettings, CredentialsKeyAndListServerComeFromTheFileAndTheEnvironment) {
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QString> keyEnv;
        std::string expectedKey;
        std::string expectedHost;
        std::string expectedPort;
    };
    // The keys that are accepted have eight characters; those with five and thirteen leave the
    // default in place. Port 0 spoils the whole list server entry, so "host" is dropped along with
    // it, while an entry without a port changes the host alone.
    const Case cases[] = {
        {"built-in defaults", "", std::nullopt, "m3Q#v7Lp", "127.0.0.1", "14922"},
        {"from the file", "[Settings]\ncredentialskey=FileKey8\nlistserver=list.example:15000\n",
         std::nullopt, "FileKey8", "list.example", "15000"},
        {"the environment wins", "[Settings]\ncredentialskey=FileKey8\n", QString("EnvKey88"), "EnvKey88",
         "127.0.0.1", "14922"},
        {"keys of another length are ignored", "[Settings]\ncredentialskey=short\nlistserver=host:0\n",
         QString("much too long"), "m3Q#v7Lp", "127.0.0.1", "14922"},
        {"a host alone keeps the port", "[Settings]\nlistserver=other\n", std::nullopt, "m3Q#v7Lp", "other",
         "14922"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TestHome home;
        // A row without file contents writes no file at all, so the defaults are tested with the
        // settings file missing.
        if (!row.file.isEmpty())
            home.Write(kSettingsFileName, row.file);
        // Rows without a key clear the variable, so one set on the machine cannot change the
        // result.
        const ScopedEnv keyEnv("ADMORA_CREDENTIALS_KEY", row.keyEnv);
        ClientSettings settings;
        LoadProgramSettings(settings, home.folder());
        EXPECT_EQ(settings.CredentialsKey, row.expectedKey);
        EXPECT_EQ(settings.ListServerHost, row.expectedHost);
        EXPECT_EQ(settings.ListServerPort, row.expectedPort);
    }
}

} // namespace
