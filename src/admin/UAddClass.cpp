/*
 * Asks for the name of a new class or weapon with one dialog for both. ShowAddDialog stores the
 * kind and sets the titles from a small table; the Add button then passes the checked name and the
 * editor mode of that same table row to the flag list window. Kind and titles must change
 * together, so ShowKindTexts follows the assignment.
 */
#include "admin/UAddClass.h"

#include "admin/UFlagList.h"
#include "app/AppContext.h"
#include "app/InputFeedback.h"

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

// A kind other than WeaponKind gets the class row, so the index is 0 or 1 whatever comes in.
const KindTexts& TextsOf(int kind) {
    return kKinds[kind == TAddClass::WeaponKind ? 1 : 0];
}

} // namespace

TAddClass::TAddClass(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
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
    connect(Button1, &QPushButton::clicked, this, &TAddClass::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TAddClass::Button2Click);
    // Sets the title of GroupBox1, so the box has to exist by now.
    ShowKindTexts();
    setFixedSize(412, 158);
}

TAddClass::~TAddClass() = default;

void TAddClass::ShowAddDialog(int kind) {
    m_kind = kind == WeaponKind ? WeaponKind : ClassKind;
    ShowKindTexts();
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void TAddClass::ShowKindTexts() {
    const KindTexts& texts = TextsOf(m_kind);
    setWindowTitle(QString::fromLatin1(texts.caption));
    GroupBox1->setTitle(QString::fromLatin1(texts.group));
}

void TAddClass::Button1Click() {
    const std::optional<std::string> name = SingleLineForSending(m_context.services, this, Edit1->text());
    // Without a usable name the dialog stays open and the typed text remains for another try.
    if (!name || name->empty())
        return;
    if (m_context.flagList != nullptr)
        m_context.flagList->ShowText(TextsOf(m_kind).mode, nullptr, nullptr, {}, *name);
    hide();
}

void TAddClass::Button2Click() {
    hide();
}
