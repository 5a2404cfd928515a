#pragma once

// Where the password of the login is kept between runs. With "Remember password" it
// goes to the keyring, keyed by list server and account, and the owner-only file keeps
// the account name alone; where no keyring answers, the file keeps the password
// enciphered. Without "Remember password" no password is kept anywhere.

#include "core/Keyring.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

struct ClientSettings;
class StoredCredentials;

enum class PasswordPlace { Keyring, File, NotKept };

// The login dialog's words for it; folder is the program folder of the file.
QString PasswordPlaceText(PasswordPlace place, const QString& folder);

class CredentialStore final {
public:
    // file may be null (no store this run: nothing is read or kept), keyring too
    // (no keyring this run: the file keeps the password).
    CredentialStore(std::unique_ptr<StoredCredentials> file, const Keyring* keyring);
    ~CredentialStore();

    // The account name from the file; the password, when it is remembered, from the
    // file where it still holds one (a password the keyring has not taken yet is the
    // newer one), else from the keyring.
    void Load(ClientSettings& settings);
    // Moves a password the file still holds to the keyring once the keyring takes it.
    void Save(const ClientSettings& settings);

    // Where the password of settings goes with "Remember password" as given; asks the
    // keyring only when no call has told yet whether one answers.
    PasswordPlace Place(bool remember, const ClientSettings& settings);

private:
    Keyring::Outcome Noted(Keyring::Outcome outcome);

    std::unique_ptr<StoredCredentials> m_file;
    const Keyring* m_keyring;
    std::optional<bool> m_keyringAnswers;
    // The account of the last load or save, whose password the keyring may hold: not
    // remembering forgets it too when the account typed is another.
    std::string m_keptAccount;
};
