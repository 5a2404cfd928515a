/*
 * Collects the attributes of a new NPC as texts and asks the NPC server to add it. Each time the
 * dialog opens, showEvent puts a free id from the roster into the ID field, while the other fields
 * keep what they held. onAddClicked reads the fields in a fixed order, joins them into one comma
 * list and hides the dialog only after the send is confirmed.
 */
#include "ui/npcs/AddNpcDialog.h"

#include "core/NpcRoster.h"
#include "core/ServerSenders.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/DialogButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>
#include <vector>

namespace {

constexpr int kInitialWidth = 321;
constexpr int kInitialHeight = 273;
constexpr int kButtonWidth = 75;

// The parent owns the edit. The object name makes it reachable through findChild, independent of
// the translated captions.
QLineEdit* MakeEdit(const char* objectName, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

} // namespace

AddNpcDialog::AddNpcDialog(NpcSender& npcSender, const NpcRoster& npcs, UiServices& services, QWidget* parent)
    : QDialog(parent), m_npcSender(npcSender), m_npcs(npcs), m_services(services) {
    setWindowTitle(tr("Add NPC"));
    auto* attributesGroup = new QGroupBox(tr(" NPC attributes "), this);
    attributesGroup->setObjectName(QStringLiteral("attributesGroup"));

    m_nameEdit = MakeEdit("nameEdit", {}, attributesGroup);
    m_idEdit = MakeEdit("idEdit", {}, attributesGroup);
    m_typeCombo = new QComboBox(attributesGroup);
    m_typeCombo->setObjectName(QStringLiteral("typeCombo"));
    m_typeCombo->setEditable(true);
    // The items are suggestions, and any other type can be typed. Without this policy, pressing
    // Enter in the field would add the typed text to the list; currentText returns it either way.
    m_typeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_typeCombo->addItems({QStringLiteral("OBJECT"), QStringLiteral("ANIMAL"), QStringLiteral("POLICE"),
                           QStringLiteral("HORSE"), QStringLiteral("BOAT"), QStringLiteral("HOUSEC")});
    m_typeCombo->setEditText(QStringLiteral("OBJECT"));
    // Left empty: the scripter is whoever the staff member names.
    m_scripterEdit = MakeEdit("scripterEdit", {}, attributesGroup);
    m_levelEdit = MakeEdit("levelEdit", QStringLiteral("worldu-15.nw"), attributesGroup);
    m_xEdit = MakeEdit("xEdit", QStringLiteral("30.5"), attributesGroup);
    m_yEdit = MakeEdit("yEdit", QStringLiteral("30"), attributesGroup);

    auto* fields = new QFormLayout(attributesGroup);
    fields->setContentsMargins(16, 8, 16, 8);
    // Some styles keep fields at their preferred width by default; this policy lets them widen
    // with the dialog on every platform.
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fields->addRow(tr("Name:"), m_nameEdit);
    fields->addRow(tr("ID:"), m_idEdit);
    fields->addRow(tr("Type:"), m_typeCombo);
    fields->addRow(tr("Scripter:"), m_scripterEdit);
    fields->addRow(tr("Starting level:"), m_levelEdit);
    fields->addRow(tr("x:"), m_xEdit);
    fields->addRow(tr("y:"), m_yEdit);

    const DialogButtons buttons = AddDialogButtons(*this, attributesGroup, tr("&Cancel"),
                                                   tr("&Add"), ButtonRow::Right, ContentHeight::Top);
    buttons.apply->setObjectName(QStringLiteral("addButton"));
    buttons.row->setSpacing(11);
    for (QPushButton* button : {buttons.apply, buttons.cancel})
        button->setMinimumWidth(kButtonWidth);
    connect(buttons.apply, &QPushButton::clicked, this, &AddNpcDialog::onAddClicked);

    resize(kInitialWidth, kInitialHeight);
}

AddNpcDialog::~AddNpcDialog() = default;

// If the dialog is already open, show does nothing and no new id is filled in, so an id typed by
// hand survives; the window is only brought to the front.
void AddNpcDialog::showAndActivate() {
    show();
    raise();
    activateWindow();
}

void AddNpcDialog::onAddClicked() {
    // The entries of the list carry no names, so their position alone tells them apart: name, id,
    // type, scripter, level, x, y. A field added or moved in the loop changes the request.
    std::vector<std::string> fields;
    // The texts go as they stand, untrimmed; only a pasted line break ends one.
    for (const QString& typed : {m_nameEdit->text(), m_idEdit->text(), m_typeCombo->currentText(),
                                 m_scripterEdit->text(), m_levelEdit->text(), m_xEdit->text(), m_yEdit->text()}) {
        std::optional<std::string> field = SingleLineForSending(m_services, this, typed, Trim::No);
        // One field that gives no line for sending ends the whole attempt. The request is built
        // only after the loop, so it goes out with all seven entries or not at all.
        if (!field)
            return;
        fields.push_back(std::move(*field));
    }
    const SendResult result = m_npcSender.SendToNpc(TO_NPC_ADD_NPC, ToCommaList(fields));
    // The dialog stays with what was typed when the NPC could not be asked for.
    if (ConfirmSent(m_services, this, result, TargetServer::Npc, tr("NPC")))
        hide();
}

void AddNpcDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The id is a suggestion made at opening; onAddClicked sends whatever the field holds by then.
    // A show event from the window system, such as restoring a minimised dialog, does not
    // overwrite what was typed.
    if (!event->spontaneous())
        m_idEdit->setText(QString::number(m_npcs.FindFreeNpcId()));
}
