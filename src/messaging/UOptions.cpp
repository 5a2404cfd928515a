/*
 * Fills a small dialog from the shared client settings and takes the values back on a button
 * click. The click stores them, has the start frame save them, hides the window and only then
 * turns to the game server. The server hears of the nickname, mass-message and away values, each
 * just when it differs from the value before the click.
 */
#include "messaging/UOptions.h"

#include "app/AppContext.h"
#include "app/ClientSettings.h"
#include "app/UStartFrame.h"
#include "messaging/InputLine.h"
#include "players/UPlayerStats.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/UAdmora.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace {

constexpr int kClientWidth = 353;
constexpr int kClientHeight = 235;
// Code bytes of the own attributes: attribute index + 32.
constexpr char kNicknameCode = ' ';
// The index is the character minus 32: 'A' is 65, so attribute 33, and 'U' is 85, so attribute 53.
constexpr char kNoMassMessagesCode = 'A';
constexpr char kStatusCode = 'U';

QCheckBox* MakeBox(QWidget* parent, const char* caption, int top) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setGeometry(12, top, 313, 20);
    return box;
}

} // namespace

TOptionsFrame::TOptionsFrame(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Options"));

    GroupBox1 = new QGroupBox(QStringLiteral(" Player list options"), this);
    GroupBox1->setGeometry(8, 8, 337, 177);
    CheckBox1 = MakeBox(GroupBox1, "Ignore mass messages", 20);
    CheckBox2 = MakeBox(GroupBox1, "Don't use HTML for PMs", 44);
    CheckBox3 = MakeBox(GroupBox1, "No images in PMs", 68);
    Label1 = new QLabel(QStringLiteral("Nickname:"), GroupBox1);
    // The label takes what its font needs; the edit starts after it.
    Label1->setGeometry(12, 99, Label1->sizeHint().width(), 17);
    // A label 60 pixels wide ends at 71, so the edit stays at 80; one 90 wide ends at 101 and
    // moves it to 109. The right edge stays at 325, level with the check boxes.
    const int editLeft = std::max(80, Label1->geometry().right() + 8);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(editLeft, 96, 325 - editLeft, 24);
    CheckBox4 = MakeBox(GroupBox1, "Go in away mode when closing playerlist", 132);
    Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setGeometry(8, 197, 75, 28);
    connect(Button1, &QPushButton::clicked, this, &TOptionsFrame::Button1Click);

    setFixedSize(kClientWidth, kClientHeight);
}

TOptionsFrame::~TOptionsFrame() = default;

void TOptionsFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as on restoring a minimized window;
    // refilling then would discard choices not yet applied.
    if (event->spontaneous())
        return;
    const ClientSettings& settings = m_context.settings;
    CheckBox1->setChecked(settings.NoMassMessages);
    CheckBox2->setChecked(settings.NoHtmlInPms);
    CheckBox3->setChecked(settings.NoHtmlImages);
    CheckBox4->setChecked(settings.AttachAway);
    Edit1->setText(QString::fromLatin1(settings.Nickname));
    CheckBox1->setFocus();
}

void TOptionsFrame::Button1Click() {
    ClientSettings& settings = m_context.settings;
    // Copied before the overwrite, because the comparisons further down decide what is sent.
    const bool oldNoMassMessages = settings.NoMassMessages;
    const bool oldAttachAway = settings.AttachAway;
    const std::string oldNickname = settings.Nickname;

    settings.NoMassMessages = CheckBox1->isChecked();
    settings.NoHtmlInPms = CheckBox2->isChecked();
    settings.NoHtmlImages = CheckBox3->isChecked();
    settings.AttachAway = CheckBox4->isChecked();
    settings.Nickname = FirstLineBytes(Edit1->text());
    // A nickname that trims to nothing becomes the account name before it is saved and compared.
    if (TrimControl(settings.Nickname).empty())
        settings.Nickname = settings.AccountName;

    if (m_context.startFrame != nullptr)
        m_context.startFrame->SaveOptions();
    hide();

    TRemoteFrame* frame = m_context.remoteFrame;
    // The settings are stored by now even without a connection; SendAwayStatus relies on this
    // check for its frame.
    if (frame == nullptr)
        return;
    if (settings.NoMassMessages != oldNoMassMessages)
        frame->SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, kNoMassMessagesCode + EncodeNum1(settings.NoMassMessages ? 1 : 0));
    // The encoder cuts a nickname beyond 223 bytes to what the message can carry.
    if (settings.Nickname != oldNickname)
        frame->SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, kNicknameCode + EncodeStr1(settings.Nickname));
    if (settings.AttachAway != oldAttachAway)
        SendAwayStatus(settings.AttachAway);
}

void TOptionsFrame::SendAwayStatus(bool attachAway) {
    TPlayerStats* playerStats = m_context.playerStats;
    int status = 0;
    if (playerStats != nullptr) {
        // Away takes effect at once only while the player list is closed. The status is read
        // afterwards so that it can follow the change, and stays 0 without a list.
        playerStats->SetAway(attachAway && !playerStats->isVisible());
        status = playerStats->OwnStatus();
    }
    m_context.remoteFrame->SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, kStatusCode + EncodeNum1(status));
}
