#pragma once

// The last account name and password, kept between runs in the per-user settings
// file of the program folder, readable and writable by its owner only; the password
// in the 48-character cipher form under CredentialsKey. Where the keyring keeps the
// password, the file keeps the account name alone.

#include <QString>
#include <memory>

struct ClientSettings;

class StoredCredentials final {
public:
    // Creates the file when missing. Null when it cannot be made, read or parsed:
    // credentials are then neither read nor stored for the run.
    static std::unique_ptr<StoredCredentials> Open(const QString& programFolder);

    enum class Password { Kept, Left };

    // Non-empty stored values replace AccountName and Password.
    void Load(ClientSettings& settings) const;
    // A kept password is written also when it is empty; a left one is taken out of the file.
    void Save(const ClientSettings& settings, Password password = Password::Kept) const;
    // Whether the file holds a password that Load would take.
    bool HoldsPassword() const;

private:
    explicit StoredCredentials(QString path) : m_path(std::move(path)) {}

    QString m_path;
};
