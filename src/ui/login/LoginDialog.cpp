#include "ui/login/LoginDialog.h"

#include "core/ClientSettings.h"
#include "core/OptionsFile.h"
#include "core/StoredCredentials.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 457;
constexpr int kClientHeight = 143;

void UseAccountWhenNicknameBlank(ClientSettings& settings) {
    if (TrimControl(settings.Nickname).empty())
        settings.Nickname = settings.AccountName;
}

} // namespace

LoginDialog::LoginDialog(AppContext& context, const LoginOverrides& overrides, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Start Quarv Server Admora"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Options"), this);
    GroupBox1->setGeometry(8, 4, 345, 131);
    const auto addRow = [this](const char* caption, int top, QLabel*& label, QLineEdit*& edit) {
        label = new QLabel(QString::fromLatin1(caption), GroupBox1);
        label->setGeometry(12, top, 96, 21);
        edit = new QLineEdit(GroupBox1);
        edit->setGeometry(112, top, 221, 21);
        label->setBuddy(edit);
    };
    addRow("Nickname:", 24, Label9, Edit9);
    addRow("Account name:", 58, Label7, Edit7);
    addRow("Password:", 92, Label8, Edit8);
    Edit8->setEchoMode(QLineEdit::Password);
    Edit8->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setGeometry(365, 12, 84, 27);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setGeometry(365, 46, 84, 27);
    connect(OKButton, &QPushButton::clicked, this, &LoginDialog::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &LoginDialog::CancelButtonClick);

    m_credentials = StoredCredentials::Open(m_context.programFolder);
    LoadOptions();
    ClientSettings& settings = m_context.settings;
    if (overrides.nickname)
        settings.Nickname = *overrides.nickname;
    if (overrides.accountName)
        settings.AccountName = *overrides.accountName;
    if (overrides.password)
        settings.Password = *overrides.password;
    UseAccountWhenNicknameBlank(settings);
    Edit9->setText(TextFromWire(settings.Nickname));
    Edit7->setText(TextFromWire(settings.AccountName));
    Edit8->setText(TextFromWire(settings.Password));

    setFixedSize(kClientWidth, kClientHeight);
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::LoadOptions() {
    ::LoadOptions(m_context.settings, m_context.programFolder, m_credentials.get());
}

void LoginDialog::SaveOptions() {
    ::SaveOptions(m_context.settings, m_context.programFolder, m_credentials.get());
}

void LoginDialog::OKButtonClick() {
    // Each field as typed, but only up to its first line: a password pasted with its line
    // feed would otherwise end the login message early. Nothing is trimmed.
    std::optional<std::string> nickname = SingleLineForSending(m_context.services, this, Edit9->text(), Trim::No);
    if (!nickname)
        return;
    std::optional<std::string> account = SingleLineForSending(m_context.services, this, Edit7->text(), Trim::No);
    if (!account)
        return;
    std::optional<std::string> password = SingleLineForSending(m_context.services, this, Edit8->text(), Trim::No);
    if (!password)
        return;
    ClientSettings& settings = m_context.settings;
    settings.Nickname = std::move(*nickname);
    settings.AccountName = std::move(*account);
    UseAccountWhenNicknameBlank(settings);
    settings.Password = std::move(*password);
    SaveOptions();
    emit LoginConfirmed();
    hide();
}

void LoginDialog::CancelButtonClick() {
    m_context.services.ExitApplication(0);
}

void LoginDialog::closeEvent(QCloseEvent* event) {
    m_context.services.ExitApplication(0);
    event->accept();
}
