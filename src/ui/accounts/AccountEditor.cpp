#include "ui/accounts/AccountEditor.h"

#include "core/AccountForm.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/AccountRecord.h"
#include "protocol/ToGameIds.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/LinesView.h"
#include "ui/common/UiServices.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

constexpr int kWidth = 306;
constexpr int kHeight = 402;

QLineEdit* AddField(QFormLayout& form, QWidget* group, const char* label) {
    auto* caption = new QLabel(QCoreApplication::translate("AccountEditor", label), group);
    caption->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(group);
    form.addRow(caption, edit);
    return edit;
}

} // namespace

AccountEditor::AccountEditor(GameSender& sender, UiServices& services, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_services(services) {
    setWindowTitle(tr("Edit Account"));
    auto* group = new QGroupBox(tr(" Account attributes "), this);
    auto* fields = new QFormLayout;
    m_nameEdit = AddField(*fields, group, QT_TR_NOOP("Account name:"));
    m_passwordEdit = AddField(*fields, group, QT_TR_NOOP("Password:"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_emailEdit = AddField(*fields, group, QT_TR_NOOP("E-mail address:"));
    m_adminLevelEdit = AddField(*fields, group, QT_TR_NOOP("Admin level:"));
    m_adminWorldsEdit = AddField(*fields, group, QT_TR_NOOP("Admin worlds:"));

    m_bannedBox = new QCheckBox(tr("Banned"), group);
    m_loadOnlyBox = new QCheckBox(tr("Load only"), group);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_bannedBox);
    flags->addWidget(m_loadOnlyBox);
    flags->addStretch();

    auto* banTime = new QFormLayout;
    m_banTimeEdit = AddField(*banTime, group, QT_TR_NOOP("Ban time:"));
    m_banTimeEdit->setReadOnly(true);
    auto* reasonCaption = new QLabel(tr("Ban-Reason:"), group);
    reasonCaption->setTextFormat(Qt::PlainText);
    m_banReasonView = new QTextEdit(group);
    m_banReasonView->setAcceptRichText(false);
    m_banReasonView->setLineWrapMode(QTextEdit::NoWrap);
    m_banReasonView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_banReasonView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reasonCaption->setBuddy(m_banReasonView);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(fields);
    groupLayout->addLayout(flags);
    groupLayout->addLayout(banTime);
    groupLayout->addWidget(reasonCaption);
    groupLayout->addWidget(m_banReasonView, 1);

    const DialogButtons buttons =
        AddDialogButtons(*this, group, tr("&Close"), tr("&Apply"), ButtonRow::Centred);
    m_applyButton = buttons.apply;
    m_closeButton = buttons.cancel;
    connect(m_applyButton, &QPushButton::clicked, this, &AccountEditor::applyAccount);

    resize(kWidth, kHeight);
}

// Defined here because deleting the record needs the complete AccountRecord, which the header only
// declares.
AccountEditor::~AccountEditor() = default;

// A null record changes nothing, not even the window's visibility. A call while the editor is open
// replaces the record and any edits not yet applied.
void AccountEditor::showAccount(std::unique_ptr<AccountRecord> record, bool isNewRecord) {
    if (!record)
        return;
    m_editedRecord = std::move(record);
    m_isNew = isNewRecord;
    const AccountRecord& shown = *m_editedRecord;
    m_nameEdit->setText(TextFromWire(shown.name));
    // Only a new account can be named. For a stored one the box is disabled, yet applyAccount
    // still reads the name from it.
    m_nameEdit->setEnabled(m_isNew);
    // Starts empty for each record, so a password typed for the previous account cannot reach this
    // one.
    m_passwordEdit->clear();
    m_emailEdit->setText(TextFromWire(shown.email));
    m_adminLevelEdit->setText(QString::number(shown.adminLevel));
    m_adminWorldsEdit->setText(TextFromWire(shown.adminWorlds));
    m_banTimeEdit->setText(TextFromWire(shown.banTime));
    m_banReasonView->setPlainText(TextFromWire(CommaListAsLines(shown.banReason)));
    m_bannedBox->setChecked(shown.banned);
    m_loadOnlyBox->setChecked(shown.loadOnly);
    show();
    // show() does nothing for a window already visible, so an open editor is brought to the front
    // separately.
    raise();
    activateWindow();
}

void AccountEditor::showNewAccount() {
    showAccount(std::make_unique<AccountRecord>(NewAccount()), true);
}

void AccountEditor::applyAccount() {
    if (!m_editedRecord) {
        hide();
        return;
    }
    AccountForm form;
    const std::array<std::pair<QLineEdit*, std::string*>, 5> fields = {{
        {m_nameEdit, &form.name},
        {m_passwordEdit, &form.password},
        {m_emailEdit, &form.email},
        {m_adminLevelEdit, &form.adminLevel},
        {m_adminWorldsEdit, &form.adminWorlds},
    }};
    for (const auto& [edit, text] : fields) {
        std::optional<std::string> typed = SingleLineForSending(m_services, this, edit->text());
        if (!typed)
            return;
        *text = std::move(*typed);
    }
    std::optional<std::vector<std::string>> reasons =
        LinesForSending(m_services, this, RawLines(*m_banReasonView->document()));
    if (!reasons)
        return;
    form.banReasonLines = std::move(*reasons);
    form.banned = m_bannedBox->isChecked();
    form.loadOnly = m_loadOnlyBox->isChecked();
    // Taken into a copy: a refused form must leave the received record as it came.
    AccountRecord edited = *m_editedRecord;
    TakeForm(edited, form);
    if (const std::optional<std::string> problem = UnsendableAccount(edited)) {
        m_services.ShowMessageBox(this, tr("Warning"), QCoreApplication::translate("AccountProblems", problem->c_str()),
                                  BoxIcon::Warning);
        return;
    }
    if (SendToGameConfirmed(m_sender, m_services, this, m_isNew ? TO_GAME_ADD_ACCOUNT : TO_GAME_SET_ACCOUNT,
                            EncodeAccountRecord(edited), tr("account record")))
        hide();
}

void AccountEditor::hideEvent(QHideEvent* event) {
    // A minimized window keeps its record; only a real hide lets it go.
    if (!event->spontaneous()) {
        // From here until the next showAccount, applyAccount does nothing but hide.
        m_editedRecord.reset();
        m_isNew = false;
    }
    QDialog::hideEvent(event);
}
