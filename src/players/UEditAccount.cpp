/*
 * Shows one account record in a form and sends it to the game server when applied. ShowAccount
 * takes ownership of the record and fills the fields; ApplyAccount gathers them into an
 * AccountForm, merges that into the record, checks it and sends it. Hiding the window releases the
 * record, so encoding and sending must come before the hide. The isNew flag goes with the record
 * and decides both whether the name can be edited and which message is sent.
 */
#include "players/UEditAccount.h"

#include "app/AppContext.h"
#include "app/UiServices.h"
#include "players/AccountEditorMessages.h"
#include "players/AccountForm.h"
#include "players/LinesView.h"
#include "players/ServerAccount.h"
#include "protocol/ToGameIds.h"
#include "session/UAdmora.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr int kWidth = 306;
constexpr int kHeight = 402;
constexpr int kEditLeft = 136;
constexpr int kEditWidth = 121;
// Rows start at 29 and step by 24, so the fifth field sits at 125. The check boxes get 4 extra
// pixels, at 153, and the ban time 8, at 181.
constexpr int kFirstRow = 29;
constexpr int kRowStep = 24;
constexpr int kRowHeight = 21;

// The caption fills the 112 pixels from 24 to the edit column. Both widgets belong to the group,
// which deletes them.
QLineEdit* AddField(QWidget* group, const char* label, int y) {
    auto* caption = new QLabel(QString::fromLatin1(label), group);
    caption->setGeometry(24, y, kEditLeft - 24, kRowHeight);
    auto* edit = new QLineEdit(group);
    edit->setGeometry(kEditLeft, y, kEditWidth, kRowHeight);
    return edit;
}

} // namespace

TEditAccount::TEditAccount(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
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
    // The ban time is for display only; ApplyAccount doesn't read it back.
    Edit6->setReadOnly(true);
    auto* reasonCaption = new QLabel(QStringLiteral("Ban-Reason:"), GroupBox1);
    reasonCaption->setGeometry(24, 222, 233, 16);
    BanReasonView = new QTextEdit(GroupBox1);
    // Pasted text loses its formatting, and without wrapping each line of the reason stays on one
    // row.
    BanReasonView->setAcceptRichText(false);
    BanReasonView->setLineWrapMode(QTextEdit::NoWrap);
    BanReasonView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BanReasonView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BanReasonView->setGeometry(24, 240, 233, 65);

    Button1 = new QPushButton(QStringLiteral("&Apply"), this);
    Button1->setGeometry(64, 340, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setGeometry(160, 340, 80, 25);
    connect(Button1, &QPushButton::clicked, this, &TEditAccount::ApplyAccount);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);

    resize(kWidth, kHeight);
}

TEditAccount::~TEditAccount() = default;

void TEditAccount::ShowAccount(std::unique_ptr<TServerAccount> record, bool isNewRecord) {
    if (!record)
        return;
    // Replaces and frees any record still shown, so a second call while the window is open drops
    // the edits made to the first.
    editedRecord = std::move(record);
    isNew = isNewRecord;
    const TServerAccount& shown = *editedRecord;
    Edit1->setText(Latin1Text(shown.name));
    // The name can be typed only for a new account; an existing one keeps its name field disabled.
    Edit1->setEnabled(isNew);
    // The password field starts empty for each record, so one left untouched reaches the form as
    // empty text.
    Edit2->clear();
    Edit3->setText(Latin1Text(shown.email));
    Edit4->setText(QString::number(shown.adminLevel));
    Edit5->setText(Latin1Text(shown.adminWorlds));
    Edit6->setText(Latin1Text(shown.banTime));
    // The reason is stored as a comma list and edited one item per line; ApplyAccount hands the
    // lines back through the form.
    BanReasonView->setPlainText(Latin1Text(CommaListAsLines(shown.banReason)));
    CheckBox1->setChecked(shown.banned);
    CheckBox2->setChecked(shown.loadOnly);
    show();
    raise();
    activateWindow();
}

void TEditAccount::ApplyAccount() {
    if (editedRecord) {
        AccountForm form;
        form.name = TypedBytes(Edit1->text());
        form.password = TypedBytes(Edit2->text());
        form.email = TypedBytes(Edit3->text());
        form.adminLevel = TypedBytes(Edit4->text());
        form.adminWorlds = TypedBytes(Edit5->text());
        form.banned = CheckBox1->isChecked();
        form.loadOnly = CheckBox2->isChecked();
        form.banReasonLines = EditorLines(TypedBytes(BanReasonView->toPlainText()));
        // The form goes into the record before the check, because the check works on the record
        // itself. After a warning the window stays open with its record, now holding the typed
        // values, and Apply can be pressed again.
        TakeForm(*editedRecord, form);
        if (const std::optional<std::string> problem = UnsendableAccount(*editedRecord)) {
            m_context.services.ShowMessageBox(this, QStringLiteral("Warning"), Latin1Text(*problem), BoxIcon::Warning);
            return;
        }
        if (m_context.remoteFrame != nullptr)
            m_context.remoteFrame->SendToGame(isNew ? TO_GAME_ADD_ACCOUNT : TO_GAME_SET_ACCOUNT,
                                              EncodeAccountRecord(*editedRecord));
    }
    // Without a record, Apply does nothing but hide the window.
    hide();
}

void TEditAccount::hideEvent(QHideEvent* event) {
    // A minimized window keeps its record; only a real hide lets it go.
    if (!event->spontaneous()) {
        // Resetting isNew together with the record keeps the flag from outliving the account it
        // describes.
        editedRecord.reset();
        isNew = false;
    }
    QWidget::hideEvent(event);
}
