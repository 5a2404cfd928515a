/*
 * Edits the comments of one account as lines of text and sends them back on "&Apply". showComments
 * stores the account name that applyComments sends under, so it has to run before the button is of
 * use. The dialog hides only after a successful send.
 */
#include "ui/accounts/CommentsEditor.h"

#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/GameSends.h"
#include "ui/common/LinesView.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 368;
constexpr int kHeight = 319;

} // namespace

CommentsEditor::CommentsEditor(GameSender& sender, UiServices& services, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_services(services) {
    setWindowTitle(tr("Edit Comments"));
    auto* group = new QGroupBox(tr(" Comments "), this);
    m_commentsView = MakeLinesView(group);
    m_commentsView->setObjectName(QStringLiteral("commentsView"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_commentsView);

    const DialogButtons buttons = AddDialogButtons(*this, group, tr("&Cancel"));
    m_applyButton = buttons.apply;
    m_cancelButton = buttons.cancel;
    setTabOrder(m_commentsView, m_applyButton);
    setTabOrder(m_applyButton, m_cancelButton);
    connect(m_applyButton, &QPushButton::clicked, this, &CommentsEditor::applyComments);
    resize(kWidth, kHeight);
}

void CommentsEditor::showComments(const std::string& account, std::string_view comments) {
    m_editedAccount = account;
    setWindowTitle(tr("Comments of account %1").arg(TextFromWire(account)));
    // Takes the place of whatever the box held, so edits that were never sent are lost when
    // another account, or the same one again, is shown.
    ShowCommaList(*m_commentsView, comments);
    show();
    raise();
    activateWindow();
    m_commentsView->setFocus();
}

void CommentsEditor::applyComments() {
    const std::optional<std::vector<std::string>> lines =
        LinesForSending(m_services, this, RawLines(*m_commentsView));
    // The test of lines comes first because *lines may only be read when there is a value; after
    // either failure hide() is skipped and the text stays.
    if (lines && SendToGameConfirmed(m_sender, m_services, this, TO_GAME_SET_COMMENTS,
                                     EncodeSetComments(m_editedAccount, *lines), tr("comments text")))
        hide();
}
