/*
 * Sends one line of text as an administrator, either to a single player or to all. Both open
 * methods go through showFor, which stores the target and empties the line; onSendClicked then
 * checks the text, picks the matching message id and hides the dialog unless something failed. The
 * dialog keeps only a pointer to the player, so the roster is asked again before that pointer is
 * used.
 */
#include "ui/messages/AdminMessageDialog.h"

#include "core/Player.h"
#include "core/PlayerRoster.h"
#include "core/ServerSenders.h"
#include "protocol/ToGameIds.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/DialogButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 361;
constexpr int kClientHeight = 190;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 28;

} // namespace

AdminMessageDialog::AdminMessageDialog(UiServices& services, GameSender& game, const PlayerRoster& players,
                                       QWidget* parent)
    : QDialog(parent), m_services(services), m_game(game), m_players(players) {
    setWindowTitle(tr("Send Message"));

    m_messageBox = new QGroupBox(tr("Message"), this);
    m_hintLabel = new QLabel(tr("Type in the message that you want to send and press 'send' to do it. "
                                            "Only trusted administrator (or higher) can send toall-Messages."),
                             m_messageBox);
    m_hintLabel->setWordWrap(true);
    m_messageLine = new QLineEdit(m_messageBox);
    auto* boxLayout = new QVBoxLayout(m_messageBox);
    boxLayout->addWidget(m_hintLabel);
    boxLayout->addStretch();
    boxLayout->addWidget(m_messageLine);

    const DialogButtons buttons =
        AddDialogButtons(*this, m_messageBox, tr("Cancel"), tr("Send"), ButtonRow::Apart);
    m_sendButton = buttons.apply;
    m_cancelButton = buttons.cancel;
    for (QPushButton* button : {m_sendButton, m_cancelButton})
        button->setMinimumSize(kButtonWidth, kButtonHeight);
    connect(m_sendButton, &QPushButton::clicked, this, &AdminMessageDialog::onSendClicked);

    resize(kClientWidth, kClientHeight);
}

AdminMessageDialog::~AdminMessageDialog() = default;

void AdminMessageDialog::openForPlayer(Player& player) {
    showFor(&player, tr("Send Message To %1").arg(TextFromWire(player.nickname)));
}

void AdminMessageDialog::openForAll() {
    showFor(nullptr, tr("Send Message To All"));
}

// A null player means everybody. The choice is kept in m_toAll as well, so that sending to all is
// an explicit case and not read from a missing target.
void AdminMessageDialog::showFor(Player* player, const QString& caption) {
    m_messageLine->clear();
    m_messageLine->setFocus();
    m_targetPlayer = player;
    m_toAll = player == nullptr;
    setWindowTitle(caption);
    show();
    raise();
    activateWindow();
}

void AdminMessageDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A window does not grow by itself for its wrapped hint; at a large font the hint needs more lines.
    setMinimumHeight(layout()->totalHeightForWidth(width()));
}

void AdminMessageDialog::onSendClicked() {
    // As typed: an admin message keeps its edge blanks.
    const std::optional<std::string> text = SingleLineForSending(m_services, this, m_messageLine->text(), Trim::No);
    if (!text)
        return;
    // Stays empty when nothing was sent, either because the line is blank or because the player
    // has left the roster; the dialog then simply hides.
    std::optional<SendResult> result;
    if (!text->empty()) {
        if (m_toAll)
            result = m_game.SendToGame(TO_GAME_ADMIN_MESSAGE_ALL, *text);
        else if (m_targetPlayer != nullptr && m_players.Contains(m_targetPlayer))
            result = m_game.SendToGame(TO_GAME_ADMIN_MESSAGE, m_targetPlayer->EncodeId() + *text);
    }
    // After a failed send the dialog stays open with its text, so it can be tried again.
    if (result && !ConfirmSent(m_services, this, *result, TargetServer::Game, tr("message")))
        return;
    hide();
}
