#include "core/ProgramFolder.h"

#include "AppTestFiles.h"
#include "core/ClientSettings.h"
#include "core/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_old = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            qputenv(m_name, m_old->toLocal8Bit());
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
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
        const ScopedEnv homeEnv("HOME", root);
        const ScopedEnv admoraHome("ADMORA_HOME", row.admoraHome);
        const ScopedEnv xdg("XDG_CONFIG_HOME", row.xdgConfig);
        const QString folder = ProgramFolder(row.option);
        EXPECT_EQ(folder, row.expected);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

TEST(ProgramFolder, MakesARelativeHomeAbsolute) {
    const TestHome home;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(home.folder());
    const QString folder = ProgramFolder("portable");
    QDir::setCurrent(previous);
    EXPECT_EQ(folder, QDir(home.folder()).absolutePath() + "/portable/");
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
        if (!row.file.isEmpty())
            home.Write(kSettingsFileName, row.file);
        const ScopedEnv keyEnv("ADMORA_CREDENTIALS_KEY", row.keyEnv);
        ClientSettings settings;
        LoadProgramSettings(settings, home.folder());
        EXPECT_EQ(settings.CredentialsKey, row.expectedKey);
        EXPECT_EQ(settings.ListServerHost, row.expectedHost);
        EXPECT_EQ(settings.ListServerPort, row.expectedPort);
    }
}

} // namespace
