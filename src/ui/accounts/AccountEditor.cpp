#include "ui/accounts/AccountEditor.h"

#include "core/AccountForm.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/AccountRecord.h"
#include "protocol/ToGameIds.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/LinesView.h"
#include "ui/common/UiServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <array>
#include <utility>

namespace {

constexpr int kWidth = 306;
constexpr int kHeight = 402;
constexpr int kEditLeft = 136;
constexpr int kEditWidth = 121;
constexpr int kFirstRow = 29;
constexpr int kRowStep = 24;
constexpr int kRowHeight = 21;

QLineEdit* AddField(QWidget* group, const char* label, int y) {
    auto* caption = new QLabel(QString::fromUtf8(label), group);
    caption->setTextFormat(Qt::PlainText);
    caption->setGeometry(24, y, kEditLeft - 24, kRowHeight);
    auto* edit = new QLineEdit(group);
    edit->setGeometry(kEditLeft, y, kEditWidth, kRowHeight);
    return edit;
}

} // namespace

AccountEditor::AccountEditor(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Edit Account"));
    GroupBox1 = new QGroupBox(QStringLiteral(" Account attributes "), this);
    GroupBox1->setGeometry(8, 8, 281, 321);
    Edit1 = AddField(GroupBox1, "Account name:", kFirstRow);
    Edit2 = AddField(GroupBox1, "Password:", kFirstRow + kRowStep);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit3 = AddField(GroupBox1, "E-mail address:", kFirstRow + 2 * kRowStep);
    Edit4 = AddField(GroupBox1, "Admin level:", kFirstRow + 3 * kRowStep);
    Edit5 = AddField(GroupBox1, "Admin worlds:", kFirstRow + 4 * kRowStep);
    CheckBox1 = new QCheckBox(QStringLiteral("Banned"), GroupBox1);
    CheckBox1->setGeometry(24, kFirstRow + 5 * kRowStep + 4, 100, kRowHeight);
    CheckBox2 = new QCheckBox(QStringLiteral("Load only"), GroupBox1);
    CheckBox2->setGeometry(kEditLeft, kFirstRow + 5 * kRowStep + 4, kEditWidth, kRowHeight);
    Edit6 = AddField(GroupBox1, "Ban time:", kFirstRow + 6 * kRowStep + 8);
    Edit6->setReadOnly(true);
    auto* reasonCaption = new QLabel(QStringLiteral("Ban-Reason:"), GroupBox1);
    reasonCaption->setTextFormat(Qt::PlainText);
    reasonCaption->setGeometry(24, 222, 233, 16);
    BanReasonView = new QTextEdit(GroupBox1);
    BanReasonView->setAcceptRichText(false);
    BanReasonView->setLineWrapMode(QTextEdit::NoWrap);
    BanReasonView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BanReasonView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BanReasonView->setGeometry(24, 240, 233, 65);

    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setGeometry(64, 340, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setGeometry(160, 340, 80, 25);
    connect(Button1, &QPushButton::clicked, this, &AccountEditor::ApplyAccount);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);

    resize(kWidth, kHeight);
}

AccountEditor::~AccountEditor() = default;

void AccountEditor::showAccount(std::unique_ptr<AccountRecord> record, bool isNewRecord) {
    if (!record)
        return;
    editedRecord = std::move(record);
    isNew = isNewRecord;
    const AccountRecord& shown = *editedRecord;
    Edit1->setText(TextFromWire(shown.name));
    Edit1->setEnabled(isNew);
    Edit2->clear();
    Edit3->setText(TextFromWire(shown.email));
    Edit4->setText(QString::number(shown.adminLevel));
    Edit5->setText(TextFromWire(shown.adminWorlds));
    Edit6->setText(TextFromWire(shown.banTime));
    BanReasonView->setPlainText(TextFromWire(CommaListAsLines(shown.banReason)));
    CheckBox1->setChecked(shown.banned);
    CheckBox2->setChecked(shown.loadOnly);
    show();
    raise();
    activateWindow();
}

void AccountEditor::ApplyAccount() {
    if (!editedRecord) {
        hide();
        return;
    }
    UiServices& services = m_context.services;
    AccountForm form;
    const std::array<std::pair<QLineEdit*, std::string*>, 5> fields = {{
        {Edit1, &form.name},
        {Edit2, &form.password},
        {Edit3, &form.email},
        {Edit4, &form.adminLevel},
        {Edit5, &form.adminWorlds},
    }};
    for (const auto& [edit, text] : fields) {
        std::optional<std::string> typed = SingleLineForSending(services, this, edit->text());
        if (!typed)
            return;
        *text = std::move(*typed);
    }
    std::optional<std::vector<std::string>> reasons = LinesForSending(services, this, BanReasonView->toPlainText());
    if (!reasons)
        return;
    form.banReasonLines = std::move(*reasons);
    form.banned = CheckBox1->isChecked();
    form.loadOnly = CheckBox2->isChecked();
    // Taken into a copy: a refused form must leave the received record as it came.
    AccountRecord edited = *editedRecord;
    TakeForm(edited, form);
    if (const std::optional<std::string> problem = UnsendableAccount(edited)) {
        services.ShowMessageBox(this, QStringLiteral("Warning"), TextFromWire(*problem), BoxIcon::Warning);
        return;
    }
    if (SendToGameConfirmed(m_context, this, isNew ? TO_GAME_ADD_ACCOUNT : TO_GAME_SET_ACCOUNT,
                            EncodeAccountRecord(edited), QStringLiteral("account record")))
        hide();
}

void AccountEditor::hideEvent(QHideEvent* event) {
    // A minimized window keeps its record; only a real hide lets it go.
    if (!event->spontaneous()) {
        editedRecord.reset();
        isNew = false;
    }
    QWidget::hideEvent(event);
}
