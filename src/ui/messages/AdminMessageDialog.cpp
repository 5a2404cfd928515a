#include "ui/messages/AdminMessageDialog.h"

#include "core/Player.h"
#include "protocol/ToGameIds.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/main/MainWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 361;
constexpr int kClientHeight = 190;

} // namespace

AdminMessageDialog::AdminMessageDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Send Message"));

    GroupBox1 = new QGroupBox(QStringLiteral("Message"), this);
    GroupBox1->setGeometry(8, 8, 345, 129);
    Label1 = new QLabel(QStringLiteral("Type in the message that you want to send and press 'send' to do it. "
                                       "Only trusted administrator (or higher) can send toall-Messages."),
                        GroupBox1);
    Label1->setWordWrap(true);
    Label1->setGeometry(12, 20, 321, 60);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(12, 92, 321, 24);
    Button1 = new QPushButton(QStringLiteral("Send"), this);
    Button1->setGeometry(8, 149, 75, 28);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(278, 149, 75, 28);
    connect(Button1, &QPushButton::clicked, this, &AdminMessageDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AdminMessageDialog::Button2Click);

    setFixedSize(kClientWidth, kClientHeight);
}

AdminMessageDialog::~AdminMessageDialog() = default;

void AdminMessageDialog::openForPlayer(Player& player) {
    Open(&player, QStringLiteral("Send Message To ") + TextFromWire(player.nickname));
}

void AdminMessageDialog::openForAll() {
    Open(nullptr, QStringLiteral("Send Message To All"));
}

void AdminMessageDialog::Open(Player* player, const QString& caption) {
    Edit1->clear();
    Edit1->setFocus();
    targetPlayer = player;
    toAll = player == nullptr;
    setWindowTitle(caption);
    show();
    raise();
    activateWindow();
}

void AdminMessageDialog::Button1Click() {
    // As typed: an admin message keeps its edge blanks.
    const std::optional<std::string> text = SingleLineForSending(m_context.services, this, Edit1->text(), Trim::No);
    if (!text)
        return;
    MainWindow* frame = m_context.remoteFrame;
    std::optional<SendResult> result;
    if (!text->empty()) {
        if (frame == nullptr)
            result = SendResult::NotConnected;
        else if (toAll)
            result = frame->SendToGame(TO_GAME_ADMIN_MESSAGE_ALL, *text);
        else if (targetPlayer != nullptr && frame->players().Contains(targetPlayer))
            result = frame->SendToGame(TO_GAME_ADMIN_MESSAGE, targetPlayer->EncodeId() + *text);
    }
    if (result && !ConfirmSent(m_context.services, this, *result, TargetServer::Game, QStringLiteral("message")))
        return;
    hide();
}

void AdminMessageDialog::Button2Click() {
    hide();
}
