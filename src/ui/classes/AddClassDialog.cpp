#include "ui/classes/AddClassDialog.h"

#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/files/TextEditorWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct KindTexts {
    const char* caption;
    const char* group;
    EditorMode mode;
};

constexpr KindTexts kKinds[] = {
    {"Add Class", " Class attributes ", EditorMode::ClassScript},
    {"Add Weapon", " Weapon attributes ", EditorMode::WeaponScript},
};

const KindTexts& TextsOf(int kind) {
    return kKinds[kind == AddClassDialog::WeaponKind ? 1 : 0];
}

} // namespace

AddClassDialog::AddClassDialog(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 8, 396, 65);
    Label1 = new QLabel(QStringLiteral("Name:"), GroupBox1);
    Label1->setGeometry(16, 29, 40, 16);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(64, 26, 313, 21);
    Label1->setBuddy(Edit1);

    Button1 = new QPushButton(QStringLiteral("&Add"), this);
    Button1->setGeometry(240, 120, 75, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(329, 120, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &AddClassDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AddClassDialog::Button2Click);
    ShowKindTexts();
    setFixedSize(412, 158);
}

AddClassDialog::~AddClassDialog() = default;

void AddClassDialog::showAddDialog(int kind) {
    m_kind = kind == WeaponKind ? WeaponKind : ClassKind;
    ShowKindTexts();
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void AddClassDialog::ShowKindTexts() {
    const KindTexts& texts = TextsOf(m_kind);
    setWindowTitle(QString::fromLatin1(texts.caption));
    GroupBox1->setTitle(QString::fromLatin1(texts.group));
}

void AddClassDialog::Button1Click() {
    const std::optional<std::string> name = SingleLineForSending(m_context.services, this, Edit1->text());
    if (!name || name->empty())
        return;
    if (m_context.flagList != nullptr)
        m_context.flagList->showText(TextsOf(m_kind).mode, nullptr, nullptr, {}, *name);
    hide();
}

void AddClassDialog::Button2Click() {
    hide();
}
