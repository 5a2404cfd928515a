#include "ui/accounts/AccountsQueryDialog.h"

#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kClientWidth = 454;
constexpr int kClientHeight = 260;

QLabel* MakeLabel(const char* text, QWidget* parent, const QRect& geometry) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

// A Str1 carries no more; a longer text would go out cut without a word.
QLineEdit* MakeQueryEdit(QWidget* parent, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    edit->setMaxLength(static_cast<int>(kMaxStr1Length));
    return edit;
}

} // namespace

AccountsQueryDialog::AccountsQueryDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Get Accounts List"));
    GroupBox1 = new QGroupBox(QStringLiteral(" Account specification "), this);
    GroupBox1->setGeometry(8, 8, kClientWidth - 16, 200);
    // Each hint under its box, where a long example has the whole width.
    Label1 = MakeLabel("Account name description:", GroupBox1, QRect(16, 24, 172, 21));
    Edit1 = MakeQueryEdit(GroupBox1, QRect(192, 24, 230, 21));
    Label3 = MakeLabel("example: Varn%", GroupBox1, QRect(192, 46, 230, 17));
    Label2 = MakeLabel("Conditions:", GroupBox1, QRect(16, 74, 172, 21));
    Edit2 = MakeQueryEdit(GroupBox1, QRect(192, 74, 230, 21));
    Label4 = MakeLabel("example: adminlevel>0", GroupBox1, QRect(192, 96, 230, 17));
    Label5 = MakeLabel("Variables usage examples: email='xxx', adminlevel=1, adminworlds like '%all%', onyload=1, "
                       "blocked=1",
                       GroupBox1, QRect(16, 128, kClientWidth - 48, 60));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button1 = new QPushButton(QStringLiteral("&Get List"), this);
    Button1->setGeometry(kClientWidth - 176, 220, 80, 25);
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setGeometry(kClientWidth - 88, 220, 80, 25);
    connect(Button1, &QPushButton::clicked, this, &AccountsQueryDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AccountsQueryDialog::Button2Click);
    resize(kClientWidth, kClientHeight);
}

void AccountsQueryDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit1->setFocus();
}

void AccountsQueryDialog::Button1Click() {
    const std::optional<std::string> pattern = SingleLineForSending(m_context.services, this, Edit1->text());
    if (!pattern)
        return;
    const std::optional<std::string> conditions = SingleLineForSending(m_context.services, this, Edit2->text());
    if (!conditions)
        return;
    if (SendToGameConfirmed(m_context, this, TO_GAME_GET_ACCOUNT_LIST, EncodeAccountListQuery(*pattern, *conditions),
                            QStringLiteral("query")))
        hide();
}

void AccountsQueryDialog::Button2Click() {
    hide();
}
