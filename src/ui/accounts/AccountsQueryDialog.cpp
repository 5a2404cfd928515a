#include "ui/accounts/AccountsQueryDialog.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kWidth = 454;
constexpr int kHeight = 260;

QLabel* MakeLabel(const char* text, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(QCoreApplication::translate("AccountsQueryDialog", text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

// A Str1 carries no more; a longer text would go out cut without a word.
QLineEdit* MakeQueryEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(static_cast<int>(kMaxStr1Length));
    return edit;
}

} // namespace

AccountsQueryDialog::AccountsQueryDialog(GameSender& sender, UiServices& services, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_services(services) {
    setWindowTitle(tr("Get Accounts List"));
    auto* group = new QGroupBox(tr(" Account specification "), this);
    m_patternEdit = MakeQueryEdit(group);
    m_conditionsEdit = MakeQueryEdit(group);
    m_variablesHint = MakeLabel(QT_TR_NOOP("Variables usage examples: email='xxx', adminlevel=1, adminworlds like '%all%', "
                                "onyload=1, blocked=1"),
                                group, QStringLiteral("variablesHint"));
    m_variablesHint->setWordWrap(true);
    m_variablesHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_variablesHint->installEventFilter(this);
    // Each hint under its box, where a long example has the whole width.
    auto* grid = new QGridLayout(group);
    grid->addWidget(MakeLabel(QT_TR_NOOP("Account name description:"), group), 0, 0);
    grid->addWidget(m_patternEdit, 0, 1);
    grid->addWidget(MakeLabel(QT_TR_NOOP("example: Varn%"), group, QStringLiteral("patternHint")), 1, 1);
    grid->setRowMinimumHeight(2, 8);
    grid->addWidget(MakeLabel(QT_TR_NOOP("Conditions:"), group), 3, 0);
    grid->addWidget(m_conditionsEdit, 3, 1);
    grid->addWidget(MakeLabel(QT_TR_NOOP("example: adminlevel>0"), group, QStringLiteral("conditionsHint")), 4, 1);
    grid->setRowMinimumHeight(5, 8);
    grid->addWidget(m_variablesHint, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    const DialogButtons buttons =
        AddDialogButtons(*this, group, tr("&Close"), tr("&Get List"));
    m_getListButton = buttons.apply;
    m_closeButton = buttons.cancel;
    connect(m_getListButton, &QPushButton::clicked, this, &AccountsQueryDialog::requestAccountList);
    resize(kWidth, kHeight);
}

void AccountsQueryDialog::showQuery() {
    show();
    raise();
    activateWindow();
}

// A new minimum height can cause another resize, but the same width gives the same height again,
// so this settles. The event is passed on, since the label still needs its own resize.
bool AccountsQueryDialog::eventFilter(QObject* watched, QEvent* event) {
    // A window's least size knows nothing of wrapped lines: the hint asks for the height
    // its lines take at the width it got, so that a larger font never cuts its last line.
    if (watched == m_variablesHint && event->type() == QEvent::Resize)
        m_variablesHint->setMinimumHeight(m_variablesHint->heightForWidth(m_variablesHint->width()));
    return QDialog::eventFilter(watched, event);
}

// Runs when the dialog becomes visible; showQuery on a dialog already open leaves the focus where
// it was.
void AccountsQueryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_patternEdit->setFocus();
}

void AccountsQueryDialog::requestAccountList() {
    const std::optional<std::string> pattern = SingleLineForSending(m_services, this, m_patternEdit->text());
    if (!pattern)
        return;
    const std::optional<std::string> conditions = SingleLineForSending(m_services, this, m_conditionsEdit->text());
    if (!conditions)
        return;
    if (SendToGameConfirmed(m_sender, m_services, this, TO_GAME_GET_ACCOUNT_LIST,
                            EncodeAccountListQuery(*pattern, *conditions), tr("query")))
        hide();
}
