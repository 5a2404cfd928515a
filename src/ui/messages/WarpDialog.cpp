#include "ui/messages/WarpDialog.h"

#include "core/Player.h"
#include "core/ServerNpc.h"
#include "core/WarpPayload.h"
#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/main/MainWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 167;

QLineEdit* MakeEdit(QWidget* parent, const QString& label, const QString& text, int top, QLabel** caption) {
    *caption = new QLabel(label, parent);
    (*caption)->setGeometry(12, top + 3, 40, 17);
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(56, top, 218, 24);
    return edit;
}

} // namespace

WarpDialog::WarpDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Quick Warp"));

    GroupBox1 = new QGroupBox(QStringLiteral("Destination"), this);
    GroupBox1->setGeometry(8, 8, 282, 111);
    Edit1 = MakeEdit(GroupBox1, QStringLiteral("Level:"), QStringLiteral("onlinestartlocal.quarv"), 20, &Label1);
    Edit2 = MakeEdit(GroupBox1, QStringLiteral("x:"), QStringLiteral("30.5"), 48, &Label2);
    Edit3 = MakeEdit(GroupBox1, QStringLiteral("y:"), QStringLiteral("30"), 76, &Label3);
    Button1 = new QPushButton(QStringLiteral("&Warp"), this);
    Button1->setGeometry(8, 129, 75, 28);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(215, 129, 75, 28);
    connect(Button1, &QPushButton::clicked, this, &WarpDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &WarpDialog::Button2Click);

    setFixedSize(kClientWidth, kClientHeight);
}

WarpDialog::~WarpDialog() = default;

void WarpDialog::openForPlayer(Player& player) {
    Open(&player, nullptr);
}

void WarpDialog::openForNpc(ServerNpc& npc) {
    Open(nullptr, &npc);
}

void WarpDialog::Open(Player* player, ServerNpc* npc) {
    targetPlayer = player;
    targetNpc = npc;
    show();
    raise();
    activateWindow();
}

bool WarpDialog::HoldsNpc(const ServerNpc* npc) const {
    const auto& npcs = m_context.remoteFrame->npcs();
    return std::any_of(npcs.begin(), npcs.end(), [npc](const auto& held) { return held.get() == npc; });
}

void WarpDialog::Button1Click() {
    const double x = ReadWarpNumber(FirstLine(Edit2->text()), kDefaultWarpX);
    const double y = ReadWarpNumber(FirstLine(Edit3->text()), kDefaultWarpY);
    const std::optional<std::string> level = SingleLineForSending(m_context.services, this, Edit1->text());
    if (!level)
        return;
    const QString what = QStringLiteral("warp");
    MainWindow* frame = m_context.remoteFrame;
    if (frame != nullptr) {
        if (targetNpc != nullptr && HoldsNpc(targetNpc) &&
            !ConfirmSent(m_context.services, this,
                         frame->SendToNpc(TO_NPC_WARP_NPC, WarpPayload(EncodeNum3(targetNpc->NpcId), x, y, *level)),
                         TargetServer::Npc, what))
            return;
        if (targetPlayer != nullptr && frame->players().Contains(targetPlayer) &&
            !ConfirmSent(m_context.services, this,
                         frame->SendToGame(TO_GAME_WARP_PLAYER, WarpPayload(targetPlayer->EncodeId(), x, y, *level)),
                         TargetServer::Game, what))
            return;
    }
    targetPlayer = nullptr;
    targetNpc = nullptr;
    hide();
}

void WarpDialog::Button2Click() {
    hide();
}

void WarpDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Edit1->setFocus();
}
