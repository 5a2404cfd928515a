/*
 * Reads and writes the per-user INI file that holds the credentials key, the list server and the
 * servers used last. The Load functions open the file as it is and fall back to empty results or
 * unchanged settings. The Save functions first narrow the file to its owner through MakeOwnerOnly
 * and write nothing if that fails. Texts pass through Latin-1 both ways, so byte strings come back
 * unchanged.
 */
#include "core/ProgramSettings.h"

#include "core/ClientSettings.h"
#include "core/StartOptions.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace {

constexpr qsizetype kCredentialsKeyLength = 8;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr char kLastServerKey[] = "Settings/lastserver";
constexpr char kOpenServersKey[] = "OpenServers";

// A key of another length leaves the one already set. LoadProgramSettings relies on this: it
// applies the file first and the environment second, so a 7-character variable does not displace a
// valid key from the file.
void UseCredentialsKey(ClientSettings& settings, const QString& key) {
    const QByteArray bytes = key.toLatin1();
    if (bytes.size() == kCredentialsKeyLength)
        settings.CredentialsKey = bytes.toStdString();
}

} // namespace

void LoadProgramSettings(ClientSettings& settings, const QString& programFolder) {
    const QSettings file(programFolder + kSettingsFileName, QSettings::IniFormat);
    UseCredentialsKey(settings, file.value("Settings/credentialskey").toString());
    UseCredentialsKey(settings, qEnvironmentVariable("ADMORA_CREDENTIALS_KEY"));
    if (const auto listServer = ParseHostAndPort(file.value("Settings/listserver").toString()))
        UseListServer(settings, *listServer);
}

QString OwnerOnlySettingsFile(const QString& programFolder) {
    const QString path = programFolder + kSettingsFileName;
    return MakeOwnerOnly(path) ? path : QString();
}

std::string LoadLastServer(const QString& programFolder) {
    return ReadSettingsText(QSettings(programFolder + kSettingsFileName, QSettings::IniFormat), kLastServerKey);
}

void SaveLastServer(const QString& programFolder, const std::string& caption) {
    const QString path = programFolder + kSettingsFileName;
    // Owner-only from the first byte on: the file holds the stored credentials too.
    if (!MakeOwnerOnly(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    // Latin-1 keeps every byte of the caption as it is.
    file.setValue(kLastServerKey, QString::fromLatin1(caption));
    file.sync();
}

void SaveListServer(const QString& programFolder, const std::string& address) {
    const QString path = OwnerOnlySettingsFile(programFolder);
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.setValue("Settings/listserver", QString::fromLatin1(address));
    file.sync();
}

std::vector<std::string> LoadOpenServers(const QString& programFolder) {
    QSettings file(programFolder + kSettingsFileName, QSettings::IniFormat);
    std::vector<std::string> captions;
    const int count = file.beginReadArray(kOpenServersKey);
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        const std::string caption = ReadSettingsText(file, QStringLiteral("name"));
        // Entries without a name are skipped, so the result can be shorter than the stored array.
        if (!caption.empty())
            captions.push_back(caption);
    }
    file.endArray();
    return captions;
}

void SaveOpenServers(const QString& programFolder, const std::vector<std::string>& captions) {
    const QString path = programFolder + kSettingsFileName;
    if (!MakeOwnerOnly(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    // Clears the old array first: going from five captions to two would otherwise leave entries 3
    // to 5 in the file.
    file.remove(kOpenServersKey);
    file.beginWriteArray(kOpenServersKey, static_cast<int>(captions.size()));
    for (std::size_t i = 0; i < captions.size(); ++i) {
        file.setArrayIndex(static_cast<int>(i));
        file.setValue(QStringLiteral("name"), QString::fromLatin1(captions[i]));
    }
    file.endArray();
    file.sync();
}

// ReadWrite creates a missing file but does not truncate an existing one. The permissions given to
// open count only at creation, so setPermissions is needed to narrow a file that was already
// there.
bool MakeOwnerOnly(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite, kOwnerOnly) && file.setPermissions(kOwnerOnly);
}

std::string ReadSettingsText(const QSettings& file, const QString& key) {
    const QVariant value = file.value(key);
    // QSettings reads an unquoted a,b in an INI file as a list of two; joining with a comma gives
    // "a,b" again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(',').toLatin1().toStdString();
    return value.toString().toLatin1().toStdString();
}
