/*
 * Asks for a name and passes it on with an editor mode; the dialog itself sends nothing to a
 * server. One dialog serves classes and weapons: showAddDialog stores the kind, showKindTexts puts
 * the matching texts on the window, and onAddClicked later reads the same kind to choose the mode.
 */
#include "ui/classes/AddClassDialog.h"

#include "ui/common/InputFeedback.h"
#include "ui/common/DialogButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kInitialWidth = 412;
constexpr int kInitialHeight = 158;
constexpr int kButtonWidth = 75;

// The texts are stored untranslated, since the table is a compile-time constant; showKindTexts
// translates them on use.
struct KindTexts {
    const char* caption;
    const char* group;
    EditorMode mode;
};

// The order matters: TextsOf takes entry 1 for WeaponKind and entry 0 for the rest.
constexpr KindTexts kKinds[] = {
    {QT_TRANSLATE_NOOP("AddClassDialog", "Add Class"), QT_TRANSLATE_NOOP("AddClassDialog", " Class attributes "),
     EditorMode::ClassScript},
    {QT_TRANSLATE_NOOP("AddClassDialog", "Add Weapon"), QT_TRANSLATE_NOOP("AddClassDialog", " Weapon attributes "),
     EditorMode::WeaponScript},
};

// Any unknown kind falls back to the class entry, so the index cannot leave the table.
const KindTexts& TextsOf(int kind) {
    return kKinds[kind == AddClassDialog::WeaponKind ? 1 : 0];
}

} // namespace

AddClassDialog::AddClassDialog(UiServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    m_attributesGroup = new QGroupBox(this);
    m_attributesGroup->setObjectName(QStringLiteral("attributesGroup"));
    auto* nameLabel = new QLabel(tr("Name:"), m_attributesGroup);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameEdit = new QLineEdit(m_attributesGroup);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameLabel->setBuddy(m_nameEdit);
    auto* fields = new QHBoxLayout(m_attributesGroup);
    fields->setContentsMargins(16, 8, 16, 16);
    fields->addWidget(nameLabel);
    fields->addWidget(m_nameEdit, 1);

    const DialogButtons buttons = AddDialogButtons(*this, m_attributesGroup, tr("&Cancel"),
                                                   tr("&Add"), ButtonRow::Right, ContentHeight::Top);
    // Replaces the object name "applyButton" that AddDialogButtons gave it.
    buttons.apply->setObjectName(QStringLiteral("addButton"));
    buttons.row->setSpacing(14);
    // layout() is the one AddDialogButtons installed, so this has to follow that call.
    layout()->setContentsMargins(8, 8, 8, 13);
    for (QPushButton* button : {buttons.apply, buttons.cancel})
        button->setMinimumWidth(kButtonWidth);
    connect(buttons.apply, &QPushButton::clicked, this, &AddClassDialog::onAddClicked);

    showKindTexts();
    resize(kInitialWidth, kInitialHeight);
}

AddClassDialog::~AddClassDialog() = default;

void AddClassDialog::showAddDialog(int kind) {
    // Stores only one of the two known kinds, so kind() never reports a stray value.
    m_kind = kind == WeaponKind ? WeaponKind : ClassKind;
    showKindTexts();
    show();
    raise();
    activateWindow();
    m_nameEdit->setFocus();
}

void AddClassDialog::showKindTexts() {
    const KindTexts& texts = TextsOf(m_kind);
    setWindowTitle(tr(texts.caption));
    m_attributesGroup->setTitle(tr(texts.group));
}

void AddClassDialog::onAddClicked() {
    // No value and an empty name both end here with the dialog still open.
    const std::optional<std::string> name = SingleLineForSending(m_services, this, m_nameEdit->text());
    if (!name || name->empty())
        return;
    emit newScriptRequested(TextsOf(m_kind).mode, *name);
    hide();
}
