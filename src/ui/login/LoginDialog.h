#pragma once

// The login dialog: who the user is, loaded from and saved to the options file and
// the stored credentials. OK hands over to the server list through LoginConfirmed.

#include "core/StartOptions.h"

#include <QWidget>
#include <memory>

struct AppContext;
class StoredCredentials;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginDialog final : public QWidget {
    Q_OBJECT

public:
    // Command-line values replace what the options file and the store gave.
    explicit LoginDialog(AppContext& context, const LoginOverrides& overrides = {},
                         QWidget* parent = nullptr);
    ~LoginDialog() override;

    void LoadOptions();
    // Also called by the options dialog when it is closed with its Close button.
    void SaveOptions();

    void OKButtonClick();
    void CancelButtonClick();

    QGroupBox* GroupBox1;
    QLabel* Label9;
    QLineEdit* Edit9;
    QLabel* Label7;
    QLineEdit* Edit7;
    QLabel* Label8;
    QLineEdit* Edit8;
    QPushButton* OKButton;
    QPushButton* CancelButton;

signals:
    // The user confirmed the dialog; the server list shows itself and fetches the list.
    void LoginConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_context;
    // None when the store could not be opened: credentials are then off for the run.
    std::unique_ptr<StoredCredentials> m_credentials;
};
