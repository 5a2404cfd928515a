#include "core/StoredCredentials.h"

#include "core/ClientSettings.h"
#include "core/DesCipher.h"
#include "core/ProgramSettings.h"

#include <QSettings>
#include <QStringList>

namespace {

// The group stands for the registry key "Software\Quarv\Admora" of the organisation.
constexpr char kGroup[] = "Admora";
constexpr char kAccountNameValue[] = "accountname";
constexpr char kPasswordValue[] = "password";

std::string ReadValue(const QSettings& store, const char* name) {
    const QVariant value = store.value(name);
    // A hand-edited value with a comma reads back as a list; take it as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(',').toLatin1().toStdString();
    return value.toString().toLatin1().toStdString();
}

} // namespace

std::unique_ptr<StoredCredentials> StoredCredentials::Open(const QString& programFolder) {
    const QString path = OwnerOnlySettingsFile(programFolder);
    if (path.isEmpty())
        return nullptr;
    const QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return nullptr;
    return std::unique_ptr<StoredCredentials>(new StoredCredentials(path));
}

void StoredCredentials::Load(ClientSettings& settings) const {
    QSettings store(m_path, QSettings::IniFormat);
    store.beginGroup(kGroup);
    const std::string accountName = ReadValue(store, kAccountNameValue);
    if (!accountName.empty())
        settings.AccountName = accountName;
    const std::string password = ReadValue(store, kPasswordValue);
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
    store.sync();
    KeepSettingsFileOwnerOnly(m_path);
}

bool StoredCredentials::HoldsPassword() const {
    QSettings store(m_path, QSettings::IniFormat);
    store.beginGroup(kGroup);
    return !ReadValue(store, kPasswordValue).empty();
}
