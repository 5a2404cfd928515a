/*
 * Edits whether one account is banned and the reasons for it, then sends both back on "&Apply".
 * showBan has to come first, since applyBan sends under the account name stored there and the
 * constructor leaves that name empty. applyBan turns the reasons box into lines, encodes them with
 * the flag and hides only after the send went through, so a refused line or a failed send leaves
 * the dialog open with everything typed.
 */
#include "ui/accounts/BanEditor.h"

#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/GameSends.h"
#include "ui/common/LinesView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 414;
constexpr int kHeight = 318;

} // namespace

BanEditor::BanEditor(GameSender& sender, UiServices& services, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_services(services) {
    setWindowTitle(tr("Local Ban"));
    auto* group = new QGroupBox(tr(" Ban Options "), this);
    m_bannedBox = new QCheckBox(tr("Banned"), group);
    m_bannedBox->setObjectName(QStringLiteral("bannedBox"));
    auto* reasonsCaption = new QLabel(tr("Ban reasons:"), group);
    reasonsCaption->setTextFormat(Qt::PlainText);
    m_reasonsView = MakeLinesView(group);
    m_reasonsView->setObjectName(QStringLiteral("reasonsView"));
    reasonsCaption->setBuddy(m_reasonsView);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_bannedBox);
    groupLayout->addSpacing(6);
    groupLayout->addWidget(reasonsCaption);
    groupLayout->addWidget(m_reasonsView, 1);

    const DialogButtons buttons = AddDialogButtons(*this, group, tr("&Cancel"));
    m_applyButton = buttons.apply;
    m_cancelButton = buttons.cancel;
    setTabOrder(m_bannedBox, m_reasonsView);
    setTabOrder(m_reasonsView, m_applyButton);
    setTabOrder(m_applyButton, m_cancelButton);
    connect(m_applyButton, &QPushButton::clicked, this, &BanEditor::applyBan);
    resize(kWidth, kHeight);
}

void BanEditor::showBan(const std::string& account, bool banned, std::string_view reasons) {
    // The name, the flag and the reasons must change together here; if one stayed behind, a ban
    // typed for one account could go out under the name of another.
    m_editedAccount = account;
    setWindowTitle(tr("Local Ban of account %1").arg(TextFromWire(account)));
    m_bannedBox->setChecked(banned);
    ShowCommaList(*m_reasonsView, reasons);
    show();
    raise();
    activateWindow();
    m_reasonsView->setFocus();
}

void BanEditor::applyBan() {
    // No value means the text cannot be sent. A value that holds no lines still counts as one and
    // is sent.
    const std::optional<std::vector<std::string>> reasons =
        LinesForSending(m_services, this, RawLines(*m_reasonsView));
    if (reasons && SendToGameConfirmed(m_sender, m_services, this, TO_GAME_SET_BAN,
                                       EncodeSetBan(m_editedAccount, m_bannedBox->isChecked(), *reasons),
                                       tr("ban text")))
        hide();
}
