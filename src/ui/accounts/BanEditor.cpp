#include "ui/accounts/BanEditor.h"

#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/LinesView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 414;
constexpr int kClientHeight = 318;

} // namespace

BanEditor::BanEditor(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Local Ban"));
    GroupBox1 = new QGroupBox(QStringLiteral(" Ban Options "), this);
    GroupBox1->setGeometry(8, 8, 385, 233);
    CheckBox1 = new QCheckBox(QStringLiteral("Banned"), GroupBox1);
    CheckBox1->setGeometry(16, 24, 150, 17);
    Label1 = new QLabel(QStringLiteral("Ban reasons:"), GroupBox1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(16, 52, 150, 17);
    ReasonsView = MakeLinesView(GroupBox1, QRect(16, 72, 353, 145));
    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setGeometry(228, 252, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(313, 252, 80, 25);
    setTabOrder(CheckBox1, ReasonsView);
    setTabOrder(ReasonsView, Button1);
    setTabOrder(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &BanEditor::ApplyBan);
    connect(Button2, &QPushButton::clicked, this, &BanEditor::Button2Click);
    resize(kClientWidth, kClientHeight);
}

void BanEditor::showBan(const std::string& account, bool banned, std::string_view reasons) {
    editedAccount = account;
    setWindowTitle(QStringLiteral("Local Ban of account ") + TextFromWire(account));
    CheckBox1->setChecked(banned);
    ShowCommaList(*ReasonsView, reasons);
    show();
    raise();
    activateWindow();
    ReasonsView->setFocus();
}

void BanEditor::ApplyBan() {
    const std::optional<std::vector<std::string>> reasons =
        LinesForSending(m_context.services, this, ReasonsView->toPlainText());
    if (reasons && SendToGameConfirmed(m_context, this, TO_GAME_SET_BAN,
                                       EncodeSetBan(editedAccount, CheckBox1->isChecked(), *reasons),
                                       QStringLiteral("ban text")))
        hide();
}

void BanEditor::Button2Click() {
    hide();
}
