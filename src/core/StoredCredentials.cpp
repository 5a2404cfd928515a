/*
 * Reads and writes an account name and password in an INI file through QSettings. Open checks once
 * that the file can be had and parsed, and the object it returns holds only the path, so each
 * later call opens its own QSettings and enters the same group first. Save enciphers the password
 * with the key that Load deciphers it with, so both need the same CredentialsKey in the settings
 * they are given.
 */
#include "core/StoredCredentials.h"

#include "core/ClientSettings.h"
#include "core/DesCipher.h"
#include "core/ProgramSettings.h"

#include <QSettings>

namespace {

// The group stands for the registry key "Software\Quarv\Admora" of the organisation.
constexpr char kGroup[] = "Admora";
constexpr char kAccountNameValue[] = "accountname";
constexpr char kPasswordValue[] = "password";

} // namespace

std::unique_ptr<StoredCredentials> StoredCredentials::Open(const QString& programFolder) {
    const QString path = OwnerOnlySettingsFile(programFolder);
    if (path.isEmpty())
        return nullptr;
    const QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<StoredCredentials>(new StoredCredentials(path));
}

void StoredCredentials::Load(ClientSettings& settings) const {
    QSettings store(m_path, QSettings::IniFormat);
    store.beginGroup(kGroup);
    const std::string accountName = ReadSettingsText(store, kAccountNameValue);
    // A missing or empty value leaves what the settings already held.
    if (!accountName.empty())
        settings.AccountName = accountName;
    const std::string password = ReadSettingsText(store, kPasswordValue);
    if (!password.empty())
        settings.Password = DecipherText(password, settings.CredentialsKey);
}

void StoredCredentials::Save(const ClientSettings& settings, Password password) const {
    QSettings store(m_path, QSettings::IniFormat);
    store.beginGroup(kGroup);
    store.setValue(kAccountNameValue, QString::fromLatin1(settings.AccountName));
    if (password == Password::Kept)
        store.setValue(kPasswordValue,
                       QString::fromLatin1(EncipherText(settings.Password, settings.CredentialsKey)));
    else
        store.remove(kPasswordValue);
    // Writes the file now; otherwise the write would wait for the destructor of store and come
    // after the rights are set below.
    store.sync();
    // The replacing write keeps the rights, but a file someone widened is narrowed again.
    MakeOwnerOnly(m_path);
}

bool StoredCredentials::HoldsPassword() const {
    QSettings store(m_path, QSettings::IniFormat);
    store.beginGroup(kGroup);
    return !ReadSettingsText(store, kPasswordValue).empty();
}
