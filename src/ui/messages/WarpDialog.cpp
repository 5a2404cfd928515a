/*
 * Collects a level and a position and sends a warp request for one target: a player through the
 * game server or an NPC through the NPC server. Both ways of opening it end in showFor, which
 * stores one target and clears the other, so at most one is set. A target may leave its session
 * while the dialog is open, so onWarpClicked asks the roster about the stored pointer before it
 * reads anything through it.
 */
#include "ui/messages/WarpDialog.h"

#include "core/NpcRoster.h"
#include "core/Player.h"
#include "core/PlayerRoster.h"
#include "core/ServerNpc.h"
#include "core/ServerSenders.h"
#include "core/WarpPayload.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/DialogButtons.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 167;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 28;

} // namespace

WarpDialog::WarpDialog(UiServices& services, GameSender& game, NpcSender& npcServer, const PlayerRoster& players,
                       const NpcRoster& npcs, QWidget* parent)
    : QDialog(parent), m_services(services), m_game(game), m_npcServer(npcServer), m_players(players),
      m_npcs(npcs) {
    setWindowTitle(tr("Quick Warp"));

    m_destinationBox = new QGroupBox(tr("Destination"), this);
    auto* fields = new QFormLayout(m_destinationBox);
    const auto addField = [&](const QString& caption, const QString& text, QLabel** label) {
        *label = new QLabel(caption, m_destinationBox);
        auto* edit = new QLineEdit(text, m_destinationBox);
        (*label)->setBuddy(edit);
        fields->addRow(*label, edit);
        return edit;
    };
    m_levelLine = addField(tr("Level:"), QStringLiteral("onlinestartlocal.quarv"), &m_levelLabel);
    m_xLine = addField(tr("x:"), QStringLiteral("30.5"), &m_xLabel);
    m_yLine = addField(tr("y:"), QStringLiteral("30"), &m_yLabel);

    const DialogButtons buttons = AddDialogButtons(*this, m_destinationBox, tr("&Cancel"),
                                                   tr("&Warp"), ButtonRow::Apart);
    m_warpButton = buttons.apply;
    m_cancelButton = buttons.cancel;
    for (QPushButton* button : {m_warpButton, m_cancelButton})
        button->setMinimumSize(kButtonWidth, kButtonHeight);
    connect(m_warpButton, &QPushButton::clicked, this, &WarpDialog::onWarpClicked);

    resize(kClientWidth, kClientHeight);
}

WarpDialog::~WarpDialog() = default;

void WarpDialog::openForPlayer(Player& player) {
    showFor(&player, nullptr);
}

void WarpDialog::openForNpc(ServerNpc& npc) {
    showFor(nullptr, &npc);
}

void WarpDialog::showFor(Player* player, ServerNpc* npc) {
    m_targetPlayer = player;
    m_targetNpc = npc;
    // On a dialog that is already visible, show has no effect and brings no show event, so the
    // focus stays where it is; the two calls after it bring the window to the front.
    show();
    raise();
    activateWindow();
}

void WarpDialog::onWarpClicked() {
    // Nothing read from the two numbers ends the method. Only a level that gives no line for
    // sending does, and the dialog then stays open with its target.
    const double x = ReadWarpNumber(FirstLine(m_xLine->text()), kDefaultWarpX);
    const double y = ReadWarpNumber(FirstLine(m_yLine->text()), kDefaultWarpY);
    const std::optional<std::string> level = SingleLineForSending(m_services, this, m_levelLine->text());
    if (!level)
        return;
    const QString what = tr("warp");
    // The order of the conditions matters: Contains only compares the pointer, and NpcId is read
    // after it has answered yes. A send that is not confirmed returns with the target still set,
    // so another click tries again.
    if (m_targetNpc != nullptr && m_npcs.Contains(m_targetNpc) &&
        !ConfirmSent(m_services, this,
                     m_npcServer.SendToNpc(TO_NPC_WARP_NPC, WarpPayload(EncodeNum3(m_targetNpc->NpcId), x, y, *level)),
                     TargetServer::Npc, what))
        return;
    // A target no longer in its list skips the send, and the dialog then closes just as after a
    // confirmed one.
    if (m_targetPlayer != nullptr && m_players.Contains(m_targetPlayer) &&
        !ConfirmSent(m_services, this,
                     m_game.SendToGame(TO_GAME_WARP_PLAYER, WarpPayload(m_targetPlayer->EncodeId(), x, y, *level)),
                     TargetServer::Game, what))
        return;
    // Cleared so that no pointer to a player or NPC is kept once the dialog has done its work.
    m_targetPlayer = nullptr;
    m_targetNpc = nullptr;
    hide();
}

void WarpDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the focus then stays in the field where the user left it.
    if (!event->spontaneous())
        m_levelLine->setFocus();
}
