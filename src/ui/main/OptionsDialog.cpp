/*
 * Shows the player list options, the nickname and the client's own options, and writes them back
 * when the dialog is closed. Each time the program shows the dialog, showEvent fills the widgets
 * from ClientSettings; Close, Enter, Escape and the title bar lead to onCloseClicked. That method
 * checks the nickname, sends the changed own attributes to the game server, and only then copies
 * the widgets into the settings, asks for a save and hides. A step that fails returns early,
 * leaving the dialog open and the settings as they were.
 */
#include "ui/main/OptionsDialog.h"

#include "core/ClientSettings.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 353;
// Taller than the first form by the group of the client's own options.
constexpr int kClientHeight = 340;
// Code bytes of the own attributes: attribute index + 32.
constexpr char kNicknameCode = ' ';
// 'A' is 65 and so stands for attribute index 33; by the same sum the blank above is index 0 and
// 'U', 85, is index 53.
constexpr char kNoMassMessagesCode = 'A';
constexpr char kStatusCode = 'U';

QCheckBox* MakeBox(const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

OptionsDialog::OptionsDialog(ClientSettings& settings, UiServices& services, GameSession& session,
                             std::function<bool()> playerListShown, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_services(services), m_session(session),
      m_playerListShown(std::move(playerListShown)) {
    setWindowTitle(tr("Options"));

    auto* group = new QGroupBox(tr(" Player list options"));
    group->setObjectName(QStringLiteral("playerListOptionsGroup"));
    m_ignoreMassMessagesBox = MakeBox(tr("Ignore mass messages"), "ignoreMassMessagesBox");
    m_noHtmlBox = MakeBox(tr("Don't use HTML for PMs"), "noHtmlBox");
    m_noImagesBox = MakeBox(tr("No images in PMs"), "noImagesBox");
    auto* nicknameLabel = new QLabel(tr("Nickname:"));
    nicknameLabel->setObjectName(QStringLiteral("nicknameLabel"));
    m_nicknameEdit = new QLineEdit;
    m_nicknameEdit->setObjectName(QStringLiteral("nicknameEdit"));
    m_awayOnCloseBox = MakeBox(tr("Go in away mode when closing playerlist"), "awayOnCloseBox");

    auto* nicknameRow = new QHBoxLayout;
    nicknameRow->addWidget(nicknameLabel);
    nicknameRow->addWidget(m_nicknameEdit, 1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_ignoreMassMessagesBox);
    groupLayout->addWidget(m_noHtmlBox);
    groupLayout->addWidget(m_noImagesBox);
    groupLayout->addLayout(nicknameRow);
    groupLayout->addWidget(m_awayOnCloseBox);
    groupLayout->addStretch(1);

    auto* clientGroup = new QGroupBox(tr(" Client options"));
    clientGroup->setObjectName(QStringLiteral("clientOptionsGroup"));
    m_notificationsBox = MakeBox(tr("Desktop notifications for messages"), "notificationsBox");
    m_timeStampsBox = MakeBox(tr("Time stamps in the toall window and the log"), "timeStampsBox");
    m_reopenServersBox = MakeBox(tr("Reopen the open servers at the next start"), "reopenServersBox");
    auto* clientLayout = new QVBoxLayout(clientGroup);
    clientLayout->addWidget(m_notificationsBox);
    clientLayout->addWidget(m_timeStampsBox);
    clientLayout->addWidget(m_reopenServersBox);

    m_closeButton = new QPushButton(tr("&Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Enter anywhere in the dialog closes it as the button does.
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &OptionsDialog::onCloseClicked);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_closeButton);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(clientGroup);
    layout->addLayout(buttonRow);

    resize(kClientWidth, kClientHeight);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Loading then would throw away what the user has changed but not yet closed.
    if (event->spontaneous())
        return;
    m_ignoreMassMessagesBox->setChecked(m_settings.NoMassMessages);
    m_noHtmlBox->setChecked(m_settings.NoHtmlInPms);
    m_noImagesBox->setChecked(m_settings.NoHtmlImages);
    m_awayOnCloseBox->setChecked(m_settings.AttachAway);
    m_notificationsBox->setChecked(m_settings.DesktopNotifications);
    m_timeStampsBox->setChecked(m_settings.TimeStamps);
    m_reopenServersBox->setChecked(m_settings.ReopenServers);
    m_nicknameEdit->setText(TextFromWire(m_settings.Nickname));
    m_ignoreMassMessagesBox->setFocus();
}

void OptionsDialog::onCloseClicked() {
    ClientSettings& settings = m_settings;
    // As typed; only a blank one falls back to the account name.
    std::optional<std::string> nickname = SingleLineForSending(m_services, this, m_nicknameEdit->text(), Trim::No);
    if (!nickname)
        return;
    if (TrimControl(*nickname).empty())
        *nickname = m_session.profile().account;
    // Compared after the fallback, so clearing the field when the account name is already the
    // nickname counts as no change and sends nothing.
    const bool nicknameChanged = *nickname != settings.Nickname;
    if (nicknameChanged && nickname->size() > kMaxStr1Length) {
        m_services.ShowMessageBox(this, tr("Warning"),
                                          tr("The nickname is too long to be sent: at most 223 characters."),
                                          BoxIcon::Warning);
        return;
    }

    // The server hears of the changes first: what it refused is not kept either, so
    // the next Close tells it again. Without a connection there is nobody to tell:
    // the login sends the own attributes whole.
    const bool noMassMessages = m_ignoreMassMessagesBox->isChecked();
    const bool attachAway = m_awayOnCloseBox->isChecked();
    bool offline = false;
    // True means carry on. The first NotConnected sets offline, and later calls return true
    // without trying; other results go to ConfirmSent, whose answer decides.
    const auto sent = [&](std::string_view payload) {
        if (offline)
            return true;
        const SendResult result = m_session.SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, payload);
        if (result == SendResult::NotConnected) {
            offline = true;
            return true;
        }
        return ConfirmSent(m_services, this, result, TargetServer::Game, tr("option"));
    };
    // Each payload is the code byte followed by the encoded value. A false from any of the three
    // sends returns before the settings are written, so an attribute that already went out still
    // counts as changed and is sent again at the next Close.
    if (noMassMessages != settings.NoMassMessages && !sent(kNoMassMessagesCode + EncodeNum1(noMassMessages ? 1 : 0)))
        return;
    if (nicknameChanged && !sent(kNicknameCode + EncodeStr1(*nickname)))
        return;
    // The argument is worked out before sent runs, so the session's away state moves even when
    // offline is already set.
    if (attachAway != settings.AttachAway && !sent(kStatusCode + EncodeNum1(statusAfterAway(attachAway))))
        return;

    settings.NoMassMessages = noMassMessages;
    settings.NoHtmlInPms = m_noHtmlBox->isChecked();
    settings.NoHtmlImages = m_noImagesBox->isChecked();
    settings.AttachAway = attachAway;
    settings.DesktopNotifications = m_notificationsBox->isChecked();
    settings.TimeStamps = m_timeStampsBox->isChecked();
    settings.ReopenServers = m_reopenServersBox->isChecked();
    settings.Nickname = *nickname;
    m_session.setNickname(*nickname);
    emit optionsSaveRequested();
    // Hiding keeps the object for the next showing, which loads the widgets afresh.
    hide();
}

// QDialog calls this for Escape and for a close request. The base reject() is not called, so the
// dialog stays open when onCloseClicked returns early, and neither rejected() nor finished() is
// emitted.
void OptionsDialog::reject() {
    onCloseClicked();
}

// setAway has to come before ownStatus, so that the index returned is the one after the move.
// Option on and list hidden gives true, option on and list shown gives false. m_playerListShown is
// asked only when attachAway is true and must then hold a callable, as calling an empty
// std::function throws.
int OptionsDialog::statusAfterAway(bool attachAway) {
    m_session.setAway(attachAway && !m_playerListShown());
    return m_session.ownStatus();
}
