#include "core/ProgramSettings.h"

#include "core/ClientSettings.h"
#include "core/StartOptions.h"

#include <QFile>
#include <QSettings>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

constexpr qsizetype kCredentialsKeyLength = 8;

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
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite, kOwnerOnly) || !file.setPermissions(kOwnerOnly))
        return {};
    return path;
}

void KeepSettingsFileOwnerOnly(const QString& path) {
    QFile::setPermissions(path, kOwnerOnly);
}
