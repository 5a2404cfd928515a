#pragma once

// Where the password of the login is kept between runs. With "Remember password" it
// goes to the keyring, keyed by list server and account, and the owner-only file keeps
// the account name alone; where no keyring answers, the file keeps the password
// enciphered. Without "Remember password" no password is kept anywhere.
// The keyring is only ever asked, never waited for: its answers come as signals.

#include "core/Keyring.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ClientSettings;
class StoredCredentials;

enum class PasswordPlace { Keyring, File, NotKept, Looking };

// The login dialog's words for it; folder is the program folder of the file.
QString PasswordPlaceText(PasswordPlace place, const QString& folder);
// What is said at once when the keyring refuses a password it was given.
QString PasswordRefusedText(const QString& folder);

class CredentialStore final : public QObject {
    Q_OBJECT

public:
    // file may be null (no store this run: nothing is read or kept), keyring too
    // (no keyring this run: the file keeps the password).
    CredentialStore(std::unique_ptr<StoredCredentials> file, const Keyring* keyring, QObject* parent = nullptr);
    ~CredentialStore() override;

    // The account name from the file; the password, when it is remembered, from the
    // file where it still holds one (a password the keyring has not taken yet is the
    // newer one), else asked of the keyring: passwordLookedUp brings the answer.
    void Load(ClientSettings& settings);
    // The file keeps a remembered password until the keyring has taken it, so that
    // nothing is lost while the keyring thinks; then the file lets it go.
    void Save(const ClientSettings& settings);

    // Where the password of settings goes with "Remember password" as given; Looking
    // while no answer has told yet whether a keyring answers (and asks it, once).
    PasswordPlace Place(bool remember, const ClientSettings& settings);
    // Whether the password of the last Load is still to come from the keyring.
    bool LookingForPassword() const { return m_lookingForPassword; }

signals:
    // The keyring's answer for the password of account: the password, or none kept
    // there (or no keyring).
    void passwordLookedUp(const std::string& account, const std::optional<std::string>& password);
    // An answer told whether a keyring answers; Place may say something else now.
    void placeChanged();
    // The keyring refused the password of a Save that was to go there: the file keeps it.
    void passwordRefused();

private:
    void Noted(Keyring::Outcome outcome);

    std::unique_ptr<StoredCredentials> m_file;
    const Keyring* m_keyring;
    std::optional<bool> m_keyringAnswers;
    bool m_keyringAsked = false;
    bool m_lookingForPassword = false;
    // Only the answer to the newest Save decides what the file keeps.
    std::uint64_t m_saves = 0;
    // The account of the last load or save, whose password the keyring may hold: not
    // remembering forgets it too when the account typed is another.
    std::string m_keptAccount;
};
