/*
 * Fills the login fields from the saved options and the command line, and writes them back once OK
 * has passed every check. The constructor creates the credential store before it loads, because
 * the load hands that store on and the password may only arrive later through a signal. Two flags
 * carry this wait: one lets the late password into the field, the other remembers an OK pressed in
 * the meantime. The settings belong to the caller and are shared by reference, so changes made
 * here are seen outside at once.
 */
#include "ui/login/LoginDialog.h"

#include "core/ClientSettings.h"
#include "core/CredentialStore.h"
#include "core/OptionsFile.h"
#include "core/ProgramSettings.h"
#include "core/StartOptions.h"
#include "core/StoredCredentials.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr int kClientWidth = 457;
constexpr int kClientHeight = 143;
constexpr int kButtonWidth = 84;

} // namespace

LoginDialog::LoginDialog(ClientSettings& settings, UiServices& services, const QString& programFolder,
                         const LoginOverrides& overrides, const Keyring* keyring, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_services(services), m_programFolder(programFolder) {
    setWindowTitle(tr("Start Quarv Server Admora"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* optionsBox = new QGroupBox(tr("Options"), this);
    optionsBox->setObjectName(QStringLiteral("optionsBox"));
    auto* fields = new QFormLayout(optionsBox);
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The captions arrive marked with QT_TR_NOOP so that the translation tools find them; the
    // translation itself happens in here, at run time.
    const auto addField = [&](const char* caption, const char* name) {
        auto* edit = new QLineEdit(optionsBox);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(tr(caption), optionsBox);
        label->setBuddy(edit);
        fields->addRow(label, edit);
        return edit;
    };
    m_nicknameEdit = addField(QT_TR_NOOP("Nickname:"), "nicknameEdit");
    m_accountEdit = addField(QT_TR_NOOP("Account name:"), "accountEdit");
    m_passwordEdit = addField(QT_TR_NOOP("Password:"), "passwordEdit");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    // The style property takes a Unicode number, and 42 is the asterisk, so the mask looks the
    // same under each widget style.
    m_passwordEdit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // The installed program starts from the menu, where no command line can name it.
    m_listServerEdit = addField(QT_TR_NOOP("List server:"), "listServerEdit");
    m_listServerEdit->setPlaceholderText(tr("host:port"));
    m_rememberPasswordBox = new QCheckBox(tr("Remember password"), optionsBox);
    m_rememberPasswordBox->setObjectName(QStringLiteral("rememberPasswordBox"));
    fields->addRow(m_rememberPasswordBox);
    m_passwordPlaceLabel = new QLabel(optionsBox);
    m_passwordPlaceLabel->setObjectName(QStringLiteral("passwordPlaceLabel"));
    m_passwordPlaceLabel->setTextFormat(Qt::PlainText);
    // The folder in the text can be long; the label wraps instead of widening the dialog.
    m_passwordPlaceLabel->setWordWrap(true);
    fields->addRow(m_passwordPlaceLabel);

    auto* okButton = new QPushButton(tr("&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(okButton, &QPushButton::clicked, this, &LoginDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::onCancelClicked);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setMinimumWidth(kButtonWidth);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(12);
    layout->addWidget(optionsBox, 1);
    layout->addLayout(buttons);

    m_credentials = std::make_unique<CredentialStore>(StoredCredentials::Open(m_programFolder), keyring);
    connect(m_credentials.get(), &CredentialStore::passwordLookedUp, this, &LoginDialog::onPasswordLookedUp);
    connect(m_credentials.get(), &CredentialStore::placeChanged, this, &LoginDialog::showPasswordPlace);
    connect(m_credentials.get(), &CredentialStore::passwordRefused, this, &LoginDialog::onPasswordRefused);
    LoadOptions();
    // Stays false when the command line gave a password: an answer that still comes from the store
    // is then dropped by the first check in onPasswordLookedUp.
    m_waitingForPassword = m_credentials->LookingForPassword() && !overrides.password;
    if (overrides.nickname)
        m_settings.Nickname = *overrides.nickname;
    if (overrides.accountName)
        m_settings.AccountName = *overrides.accountName;
    if (overrides.password)
        m_settings.Password = *overrides.password;
    // Comes after the overrides, so that an account named on the command line can also stand in
    // for a blank nickname.
    UseAccountWhenNicknameBlank(m_settings);
    m_nicknameEdit->setText(TextFromWire(m_settings.Nickname));
    m_accountEdit->setText(TextFromWire(m_settings.AccountName));
    // setText clears the field's modified mark, so from here on isModified() is true only after
    // the user has edited the password.
    m_passwordEdit->setText(TextFromWire(m_settings.Password));
    m_listServerEdit->setText(TextFromWire(ListServerAddress(m_settings)));
    m_rememberPasswordBox->setChecked(m_settings.RememberPassword);
    showPasswordPlace();
    // Connected after setChecked, so setting up the box does not fire it; the call just before
    // shows the first text instead.
    connect(m_rememberPasswordBox, &QCheckBox::toggled, this, &LoginDialog::showPasswordPlace);

    resize(kClientWidth, kClientHeight);
    // Needs the final width, because the number of lines the label wraps to depends on it.
    keepPasswordPlaceWhole();
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::LoadOptions() {
    ::LoadOptions(m_settings, m_programFolder, m_credentials.get());
}

void LoginDialog::SaveOptions() {
    ::SaveOptions(m_settings, m_programFolder, m_credentials.get());
}

void LoginDialog::onOkClicked() {
    // An untouched field still waits for the store, so this OK is put off and onPasswordLookedUp
    // repeats it. A field the user has edited, even back to empty, counts as their answer and goes
    // straight on.
    if (m_waitingForPassword && !m_passwordEdit->isModified()) {
        m_okWhenPasswordArrives = true;
        return;
    }
    // Each field as typed, but only up to its first line: a password pasted with its line
    // feed would otherwise end the login message early. Nothing is trimmed.
    std::optional<std::string> nickname =
        SingleLineForSending(m_services, this, m_nicknameEdit->text(), Trim::No);
    // A field that gives no value ends the OK here. The settings are first written after all three
    // texts and the address have passed, so an OK that stops early leaves them as they were.
    if (!nickname)
        return;
    std::optional<std::string> account =
        SingleLineForSending(m_services, this, m_accountEdit->text(), Trim::No);
    if (!account)
        return;
    std::optional<std::string> password =
        SingleLineForSending(m_services, this, m_passwordEdit->text(), Trim::No);
    if (!password)
        return;
    // Spaces around the address are dropped, unlike those in the names and the password, where
    // they may be meant.
    const std::optional<HostAndPort> listServer = ParseHostAndPort(m_listServerEdit->text().trimmed());
    if (!listServer) {
        m_services.ShowMessageBox(this, tr("Warning"),
                                  tr("The list server is a host name or address, and after a \":\" its port "
                                     "(1 to 65535) when it is not the one used so far."),
                                  BoxIcon::Warning);
        m_listServerEdit->setFocus();
        return;
    }
    // Must come before the save in the next step, which reads the address back out of the
    // settings.
    UseListServer(m_settings, *listServer);
    SaveListServer(m_programFolder, ListServerAddress(m_settings));
    m_settings.Nickname = std::move(*nickname);
    m_settings.AccountName = std::move(*account);
    // Both names have to be in the settings by now, since this call works on them.
    UseAccountWhenNicknameBlank(m_settings);
    m_settings.Password = std::move(*password);
    m_settings.RememberPassword = m_rememberPasswordBox->isChecked();
    SaveOptions();
    showPasswordPlace();
    // Sent before hiding, so directly connected slots run while the dialog is still on screen.
    emit loginConfirmed();
    hide();
}

void LoginDialog::onPasswordLookedUp(const std::string& account, const std::optional<std::string>& password) {
    if (!m_waitingForPassword)
        return;
    // Cleared before the put-off OK runs again; otherwise onOkClicked would find itself still
    // waiting and put it off once more.
    m_waitingForPassword = false;
    // Only for the account it was asked for, and never over what the user typed meanwhile.
    if (password && !m_passwordEdit->isModified() && m_accountEdit->text() == TextFromWire(account)) {
        // If the answer is for "anna" and the account field now says "bob", neither the settings
        // nor the field take the password.
        m_settings.Password = *password;
        m_passwordEdit->setText(TextFromWire(*password));
    }
    // The flag is taken and cleared in one step, so one press gives one repeat. It goes on even
    // when no password was found, with whatever the field holds.
    if (std::exchange(m_okWhenPasswordArrives, false))
        onOkClicked();
}

void LoginDialog::onPasswordRefused() {
    const QString text = PasswordRefusedText(m_programFolder);
    // The text stays until showPasswordPlace next runs, for example when the box is toggled.
    m_passwordPlaceLabel->setText(text);
    keepPasswordPlaceWhole();
    emit passwordPlaceReported(text);
}

void LoginDialog::showPasswordPlace() {
    // Uses the box as it stands now, not the saved choice, so the user sees the effect of a toggle
    // before pressing OK.
    m_passwordPlaceLabel->setText(PasswordPlaceText(
        m_credentials->Place(m_rememberPasswordBox->isChecked(), m_settings), m_programFolder));
    keepPasswordPlaceWhole();
}

// A window's layout asks for no more height than its widest rows need; the wrapped
// label needs its lines at the width the dialog has.
void LoginDialog::keepPasswordPlaceWhole() {
    // With a height of 143, a need of 180 grows the dialog to 180, while a need of 120 leaves it
    // at 143. The minimum height follows the need in both cases, so the user cannot shrink the
    // label's lines away.
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
    setMinimumHeight(std::max(needed, minimumSizeHint().height()));
}

// QDialog's own reject would only hide the dialog and leave the program running without it.
void LoginDialog::reject() {
    onCancelClicked();
}

void LoginDialog::onCancelClicked() {
    m_services.ExitApplication(0);
}

// The base handler is not called, as it would go through reject and ask for the exit a second
// time.
void LoginDialog::closeEvent(QCloseEvent* event) {
    m_services.ExitApplication(0);
    event->accept();
}
