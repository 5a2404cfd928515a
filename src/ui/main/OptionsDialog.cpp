#include "ui/main/OptionsDialog.h"

#include "core/ClientSettings.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/UiServices.h"
#include "ui/login/LoginDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/players/PlayerListWindow.h"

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
constexpr char kNoMassMessagesCode = 'A';
constexpr char kStatusCode = 'U';

QCheckBox* MakeBox(QWidget* parent, const QString& caption, int top) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(12, top, 313, 20);
    return box;
}

} // namespace

OptionsDialog::OptionsDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Options"));

    GroupBox1 = new QGroupBox(QStringLiteral(" Player list options"), this);
    GroupBox1->setGeometry(8, 8, 337, 177);
    CheckBox1 = MakeBox(GroupBox1, QStringLiteral("Ignore mass messages"), 20);
    CheckBox2 = MakeBox(GroupBox1, QStringLiteral("Don't use HTML for PMs"), 44);
    CheckBox3 = MakeBox(GroupBox1, QStringLiteral("No images in PMs"), 68);
    Label1 = new QLabel(QStringLiteral("Nickname:"), GroupBox1);
    // The label takes what its font needs; the edit starts after it.
    Label1->setGeometry(12, 99, Label1->sizeHint().width(), 17);
    const int editLeft = std::max(80, Label1->geometry().right() + 8);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(editLeft, 96, 325 - editLeft, 24);
    CheckBox4 = MakeBox(GroupBox1, QStringLiteral("Go in away mode when closing playerlist"), 132);
    Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setGeometry(8, 197, 75, 28);
    connect(Button1, &QPushButton::clicked, this, &OptionsDialog::Button1Click);

    setFixedSize(kClientWidth, kClientHeight);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    const ClientSettings& settings = m_context.settings;
    CheckBox1->setChecked(settings.NoMassMessages);
    CheckBox2->setChecked(settings.NoHtmlInPms);
    CheckBox3->setChecked(settings.NoHtmlImages);
    CheckBox4->setChecked(settings.AttachAway);
    Edit1->setText(TextFromWire(settings.Nickname));
    CheckBox1->setFocus();
}

void OptionsDialog::Button1Click() {
    ClientSettings& settings = m_context.settings;
    // As typed; only a blank one falls back to the account name.
    std::optional<std::string> nickname = SingleLineForSending(m_context.services, this, Edit1->text(), Trim::No);
    if (!nickname)
        return;
    if (TrimControl(*nickname).empty())
        *nickname = settings.AccountName;
    const bool nicknameChanged = *nickname != settings.Nickname;
    if (nicknameChanged && nickname->size() > kMaxStr1Length) {
        m_context.services.ShowMessageBox(this, QStringLiteral("Warning"),
                                          QStringLiteral("The nickname is too long to be sent: at most 223 characters."),
                                          BoxIcon::Warning);
        return;
    }

    // The server hears of the changes first: what it has not been told is not kept
    // either, so the next Close tells it again.
    const bool noMassMessages = CheckBox1->isChecked();
    const bool attachAway = CheckBox4->isChecked();
    MainWindow* frame = m_context.remoteFrame;
    const auto sent = [&](std::string_view payload) {
        const SendResult result =
            frame != nullptr ? frame->SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, payload) : SendResult::NotConnected;
        return ConfirmSent(m_context.services, this, result, TargetServer::Game, QStringLiteral("option"));
    };
    if (noMassMessages != settings.NoMassMessages && !sent(kNoMassMessagesCode + EncodeNum1(noMassMessages ? 1 : 0)))
        return;
    if (nicknameChanged && !sent(kNicknameCode + EncodeStr1(*nickname)))
        return;
    if (attachAway != settings.AttachAway && !sent(kStatusCode + EncodeNum1(StatusAfterAway(attachAway))))
        return;

    settings.NoMassMessages = noMassMessages;
    settings.NoHtmlInPms = CheckBox2->isChecked();
    settings.NoHtmlImages = CheckBox3->isChecked();
    settings.AttachAway = attachAway;
    settings.Nickname = *nickname;
    if (m_context.startFrame != nullptr)
        m_context.startFrame->SaveOptions();
    hide();
}

int OptionsDialog::StatusAfterAway(bool attachAway) {
    PlayerListWindow* playerStats = m_context.playerStats;
    if (playerStats == nullptr)
        return 0;
    playerStats->SetAway(attachAway && !playerStats->isVisible());
    return playerStats->OwnStatus();
}
