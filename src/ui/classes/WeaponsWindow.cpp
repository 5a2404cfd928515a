/*
 * Shows the weapon names of the latest list and sends requests about the selected one to the NPC
 * server. showWeaponList replaces the whole model and brings the window forward. Edit and a double
 * click request the weapon, Delete asks before it sends, and Add only emits a signal. None of
 * these touches the rows.
 */
#include "ui/classes/WeaponsWindow.h"

#include "core/ServerSenders.h"
#include "protocol/TextOrder.h"
#include "protocol/ToNpcIds.h"
#include "ui/classes/AddClassDialog.h"
#include "ui/classes/NameListLayout.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/NameListView.h"
#include "ui/common/UiServices.h"

#include <QPushButton>

namespace {

constexpr int kInitialWidth = 496;
constexpr int kInitialHeight = 397;

} // namespace

WeaponsWindow::WeaponsWindow(NpcSender& npcSender, UiServices& services, QWidget* parent)
    : QWidget(parent), m_npcSender(npcSender), m_services(services) {
    setWindowTitle(tr("Weapons"));
    m_nameList = new NameListView(m_model, this);
    m_nameList->setAccessibleName(tr("Weapons"));
    m_nameList->setObjectName(QStringLiteral("nameList"));
    connect(m_nameList, &NameListView::doubleClickedAnywhere, this, &WeaponsWindow::requestSelectedWeapon);

    auto* addButton = new QPushButton(tr("&Add"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto* deleteButton = new QPushButton(tr("&Delete"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto* editButton = new QPushButton(tr("&Edit"), this);
    editButton->setObjectName(QStringLiteral("editButton"));
    auto* closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(addButton, &QPushButton::clicked, this, &WeaponsWindow::onAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &WeaponsWindow::onDeleteClicked);
    connect(editButton, &QPushButton::clicked, this, &WeaponsWindow::requestSelectedWeapon);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    // The braces fix the order of the action buttons; Close is passed separately because it stands
    // apart from them.
    LayOutNameList(*this, m_nameList, {addButton, deleteButton, editButton}, closeButton);

    resize(kInitialWidth, kInitialHeight);
}

WeaponsWindow::~WeaponsWindow() = default;

// Takes the names by value so that it can sort them in place and move them into the model without
// copying the strings.
void WeaponsWindow::showWeaponList(std::vector<std::string> names) {
    // Sorting comes first because the names are handed over as one finished list, not inserted one
    // by one.
    SortWithoutCase(names);
    m_model.ReplaceNames(std::move(names));
    // Runs for every list, so a new one also reopens a hidden window.
    show();
    raise();
    activateWindow();
}

std::optional<std::string> WeaponsWindow::selectedName() const {
    return m_nameList->firstSelectedName();
}

void WeaponsWindow::onAddClicked() {
    emit addDialogRequested(AddClassDialog::WeaponKind);
}

// Sends nothing without a selection or when the question is not answered with OK. After a send the
// row stays until the next showWeaponList.
void WeaponsWindow::onDeleteClicked() {
    // Copied: the box runs the message loop, and a new list may replace the rows meanwhile.
    const std::optional<std::string> name = selectedName();
    if (!name)
        return;
    // The conversion is for display only; the request below carries the name as it stands in the
    // list.
    const QString question = tr("Do you really want to delete the weapon \"%1\" ?").arg(TextFromWire(*name));
    if (m_services.AskOkCancel(this, tr("Question"), question))
        ConfirmSent(m_services, this, m_npcSender.SendToNpc(TO_NPC_DELETE_WEAPON, *name), TargetServer::Npc,
                    tr("request"));
}

// Sends the request for the first selected name and does nothing when no row is selected. As with
// the deletion, ConfirmSent receives the result of a send that has already run.
void WeaponsWindow::requestSelectedWeapon() {
    if (const std::optional<std::string> name = selectedName())
        ConfirmSent(m_services, this, m_npcSender.SendToNpc(TO_NPC_GET_WEAPON, *name), TargetServer::Npc,
                    tr("request"));
}
