#pragma once

// The login dialog: who the user is, loaded from and saved to the options file and
// the stored credentials, and whether and where the password is kept. OK hands over
// to the server list through loginConfirmed.

#include "core/StartOptions.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>

struct ClientSettings;
class CredentialStore;
class Keyring;
class UiServices;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;

class LoginDialog final : public QDialog {
    Q_OBJECT

public:
    // Command-line values replace what the options file and the store gave. Without a
    // keyring, a remembered password is kept in the owner-only file.
    LoginDialog(ClientSettings& settings, UiServices& services, const QString& programFolder,
                const LoginOverrides& overrides = {}, const Keyring* keyring = nullptr,
                QWidget* parent = nullptr);
    ~LoginDialog() override;

    void LoadOptions();
    // Also called by the options dialog when it is closed with its Close button.
    void SaveOptions();

    // OK, and what the program start presses by itself for --connect.
    void onOkClicked();
    // Escape, like Cancel, ends the application.
    void reject() override;

signals:
    // The user confirmed the dialog; the server list shows itself and fetches the list.
    void loginConfirmed();
    // Something about the password's place the user must learn at once, for the log too.
    void passwordPlaceReported(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onCancelClicked();
    void showPasswordPlace();
    void onPasswordLookedUp(const std::string& account, const std::optional<std::string>& password);
    void onPasswordRefused();
    void keepPasswordPlaceWhole();

    ClientSettings& m_settings;
    UiServices& m_services;
    const QString m_programFolder;
    std::unique_ptr<CredentialStore> m_credentials;
    QLineEdit* m_nicknameEdit;
    QLineEdit* m_accountEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_listServerEdit;
    QCheckBox* m_rememberPasswordBox;
    QLabel* m_passwordPlaceLabel;
    // The keyring's answer fills the password unless the user or the command line gave one.
    bool m_waitingForPassword = false;
    // OK came while the password was still to come from the keyring: it goes on with the answer.
    bool m_okWhenPasswordArrives = false;
};
