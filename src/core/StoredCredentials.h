#pragma once

// The last account name and password, kept between runs in the per-user settings
// file of the program folder, readable and writable by its owner only; the password
// in the 48-character cipher form under CredentialsKey.

#include <QString>
#include <memory>

struct ClientSettings;

class StoredCredentials final {
public:
    // Creates the file when missing. Null when it cannot be made, read or parsed:
    // credentials are then neither read nor stored for the run.
    static std::unique_ptr<StoredCredentials> Open(const QString& programFolder);

    // Non-empty stored values replace AccountName and Password.
    void Load(ClientSettings& settings) const;
    // The password is written also when it is empty.
    void Save(const ClientSettings& settings) const;

private:
    explicit StoredCredentials(QString path) : m_path(std::move(path)) {}

    QString m_path;
};
