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

} // namespace

QString PasswordPlaceText(PasswordPlace place, const QString& folder) {
    switch (place) {
    case PasswordPlace::Keyring:
        return QCoreApplication::translate("CredentialStore", "The password is kept in the desktop's keyring.");
    case PasswordPlace::File: {
        QString shown = QDir::toNativeSeparators(folder);
        if (shown.size() > 1 && shown.endsWith(QDir::separator()))
            shown.chop(1);
        return QCoreApplication::translate("CredentialStore", "No keyring answered: the password is kept in an owner-only file in %1.")
            .arg(shown);
    }
    case PasswordPlace::NotKept:
        break;
    }
    return QCoreApplication::translate("CredentialStore", "The password is not kept.");
}

CredentialStore::CredentialStore(std::unique_ptr<StoredCredentials> file, const Keyring* keyring)
    : m_file(std::move(file)), m_keyring(keyring) {
    if (m_keyring == nullptr)
        m_keyringAnswers = false;
}

CredentialStore::~CredentialStore() = default;

Keyring::Outcome CredentialStore::Noted(Keyring::Outcome outcome) {
    m_keyringAnswers = outcome != Keyring::Outcome::NoKeyring;
    return outcome;
}

void CredentialStore::Load(ClientSettings& settings) {
    if (!m_file)
        return;
    const std::string before = settings.Password;
    m_file->Load(settings);
    m_keptAccount = settings.AccountName;
    if (!settings.RememberPassword) {
        settings.Password = before;
        return;
    }
    if (m_keyring == nullptr)
        return;
    const Keyring::ReadResult kept = m_keyring->Read(ListServerOf(settings), AccountOf(settings.AccountName));
    if (Noted(kept.outcome) == Keyring::Outcome::Done && !m_file->HoldsPassword())
        settings.Password = kept.password;
}

void CredentialStore::Save(const ClientSettings& settings) {
    if (!m_file)
        return;
    const QString listServer = ListServerOf(settings);
    if (!settings.RememberPassword) {
        if (m_keyring != nullptr) {
            Noted(m_keyring->Forget(listServer, AccountOf(settings.AccountName)));
            if (!m_keptAccount.empty() && m_keptAccount != settings.AccountName)
                Noted(m_keyring->Forget(listServer, AccountOf(m_keptAccount)));
        }
        m_file->Save(settings, StoredCredentials::Password::Left);
        m_keptAccount = settings.AccountName;
        return;
    }
    const bool inKeyring =
        m_keyring != nullptr && Noted(m_keyring->Write(listServer, AccountOf(settings.AccountName),
                                                       settings.Password)) == Keyring::Outcome::Done;
    m_file->Save(settings, inKeyring ? StoredCredentials::Password::Left : StoredCredentials::Password::Kept);
    m_keptAccount = settings.AccountName;
}

PasswordPlace CredentialStore::Place(bool remember, const ClientSettings& settings) {
    if (!m_file || !remember)
        return PasswordPlace::NotKept;
    if (!m_keyringAnswers.has_value())
        Noted(m_keyring->Read(ListServerOf(settings), AccountOf(settings.AccountName)).outcome);
    return *m_keyringAnswers ? PasswordPlace::Keyring : PasswordPlace::File;
}
