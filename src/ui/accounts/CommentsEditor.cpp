#include "ui/accounts/CommentsEditor.h"

#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/LinesView.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 368;
constexpr int kClientHeight = 319;

} // namespace

CommentsEditor::CommentsEditor(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Edit Comments"));
    GroupBox1 = new QGroupBox(QStringLiteral(" Comments "), this);
    GroupBox1->setGeometry(8, 8, 345, 233);
    CommentsView = MakeLinesView(GroupBox1, QRect(16, 24, 313, 193));
    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setGeometry(188, 252, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(273, 252, 80, 25);
    setTabOrder(CommentsView, Button1);
    setTabOrder(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &CommentsEditor::ApplyComments);
    connect(Button2, &QPushButton::clicked, this, &CommentsEditor::Button2Click);
    resize(kClientWidth, kClientHeight);
}

void CommentsEditor::showComments(const std::string& account, std::string_view comments) {
    editedAccount = account;
    setWindowTitle(QStringLiteral("Comments of account ") + TextFromWire(account));
    ShowCommaList(*CommentsView, comments);
    show();
    raise();
    activateWindow();
    CommentsView->setFocus();
}

void CommentsEditor::ApplyComments() {
    const std::optional<std::vector<std::string>> lines =
        LinesForSending(m_context.services, this, CommentsView->toPlainText());
    if (lines && SendToGameConfirmed(m_context, this, TO_GAME_SET_COMMENTS, EncodeSetComments(editedAccount, *lines),
                                     QStringLiteral("comments text")))
        hide();
}

void CommentsEditor::Button2Click() {
    hide();
}
