/*
 * Lists the NPCs of the session in a tree view and turns menu entries, keys and double clicks into
 * requests for one NPC. Rows come in through the row methods, which pass them to m_model. Actions
 * start from selectedNpc, which finds the topmost chosen row and checks it against the roster.
 * Most of them then send a request by number to the NPC server, while adding, warping and level
 * updates leave as signals. An NPC pointer must not be kept across a message box, because the
 * record may be freed while the box is open.
 */
#include "ui/npcs/NpcListWindow.h"

#include "core/NpcRoster.h"
#include "core/ServerNpc.h"
#include "core/ServerSenders.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

constexpr int kInitialWidth = 437;
constexpr int kInitialHeight = 356;
constexpr int kButtonWidth = 80;
// One width for each column, in column order. The array is sized by NpcColumn::Count, so a column
// added without a width here would compile and start with width 0.
constexpr std::array<int, NpcColumn::Count> kColumnWidths = {135, 80, 125, 65};

} // namespace

NpcListWindow::NpcListWindow(NpcSender& npcSender, const NpcRoster& npcs, UiServices& services, QWidget* parent)
    : QWidget(parent), m_npcSender(npcSender), m_npcs(npcs), m_services(services) {
    setWindowTitle(tr("NPC List"));

    m_npcView = new QTreeView(this);
    m_npcView->setAccessibleName(tr("NPCs"));
    m_npcView->setObjectName(QStringLiteral("npcView"));
    // The view does not own the model, which is a member of this window.
    m_npcView->setModel(&m_model);
    m_npcView->setRootIsDecorated(false);
    m_npcView->setItemsExpandable(false);
    m_npcView->setUniformRowHeights(true);
    m_npcView->setAllColumnsShowFocus(true);
    m_npcView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_npcView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_npcView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_npcView->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int column = 0; column < NpcColumn::Count; ++column)
        m_npcView->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    QHeaderView* header = m_npcView->header();
    // The header reports clicks on its sections while they are clickable. The view's own sorting
    // stays off, so onHeaderClicked has to sort the model.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    // The selection stays visible while a button has the focus.
    KeepSelectionVisible(*m_npcView);
    connect(header, &QHeaderView::sectionClicked, this, &NpcListWindow::onHeaderClicked);
    connect(m_npcView, &QTreeView::doubleClicked, this, &NpcListWindow::onRowDoubleClicked);
    connect(m_npcView, &QTreeView::customContextMenuRequested, this, &NpcListWindow::showMenuAt);

    auto* addButton = new QPushButton(tr("&Add"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto* closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(addButton, &QPushButton::clicked, this, &NpcListWindow::addNpcRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    // The window sees every key first.
    for (QWidget* control : std::initializer_list<QWidget*>{m_npcView, addButton, closeButton})
        control->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addWidget(addButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    for (QPushButton* button : {addButton, closeButton})
        button->setMinimumWidth(kButtonWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_npcView, 1);
    layout->addLayout(buttons);

    createMenu();
    resize(kInitialWidth, kInitialHeight);
}

NpcListWindow::~NpcListWindow() = default;

void NpcListWindow::createMenu() {
    m_npcMenu = new QMenu(this);
    m_npcMenu->setObjectName(QStringLiteral("npcMenu"));
    // The captions are marked with QT_TR_NOOP where they are listed, so that the translation tools
    // find them; tr looks them up here at run time. The action is returned for the caller that
    // makes one the default.
    const auto add = [this](const char* caption, auto handler) {
        QAction* action = m_npcMenu->addAction(tr(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The default entry is the one shown in bold. It does what Enter and a double click on a row
    // do.
    m_npcMenu->setDefaultAction(add(QT_TR_NOOP("&View Attributes"), [this] { onViewAttributesTriggered(); }));
    add(QT_TR_NOOP("&Edit Script"), [this] { sendForSelected(TO_NPC_GET_NPC_SCRIPT); });
    add(QT_TR_NOOP("Edit &Flags"), [this] { sendForSelected(TO_NPC_GET_NPC_FLAGS); });
    add(QT_TR_NOOP("&Reset"), [this] { sendForSelected(TO_NPC_RESET_NPC); });
    add(QT_TR_NOOP("&Warp"), [this] { onWarpTriggered(); });
    add(QT_TR_NOOP("&Update Level"), [this] { onUpdateLevelTriggered(); });
    add(QT_TR_NOOP("&Delete"), [this] { onDeleteTriggered(); });
}

void NpcListWindow::AddNpcRow(ServerNpc& npc) {
    m_model.AddNpcRow(npc);
}

void NpcListWindow::UpdateNpcRow(const ServerNpc& npc, int column) {
    m_model.UpdateNpcRow(npc, column);
}

// The record is still read for its number after the row has gone, so the caller may free the NPC
// only after this returns.
void NpcListWindow::RemoveNpcRow(const ServerNpc& npc) {
    m_model.RemoveNpcRow(npc);
    emit npcRemoved(npc.NpcId);
}

void NpcListWindow::clearNpcRows() {
    m_model.Clear();
    emit npcRowsCleared();
}

void NpcListWindow::SortNpcs() {
    m_model.SortNpcs();
}

ServerNpc* NpcListWindow::selectedNpc() const {
    QModelIndexList rows = m_npcView->selectionModel()->selectedRows();
    // What the keyboard shows as chosen: the current row, when nothing is selected.
    if (rows.isEmpty() && m_npcView->currentIndex().isValid())
        rows.append(m_npcView->currentIndex());
    if (rows.isEmpty())
        return nullptr;
    // The selection model does not promise the rows in list order, so the smallest row number is
    // searched for. With rows 4, 2 and 7 selected, the NPC of row 2 is taken.
    const auto first =
        std::min_element(rows.begin(), rows.end(),
                         [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    ServerNpc* npc = m_model.NpcAt(first->row());
    // A modal box runs the message loop; the NPC may have left meanwhile.
    return m_npcs.Contains(npc) ? npc : nullptr;
}

// Looks up the selection at the moment of the call and sends for one NPC, even when several rows
// are selected.
void NpcListWindow::sendForSelected(int id) {
    if (const ServerNpc* npc = selectedNpc())
        ConfirmSent(m_services, this, m_npcSender.SendToNpc(id, EncodeNum3(npc->NpcId)), TargetServer::Npc,
                    tr("request"));
}

// The position is in the coordinates of the viewport, as indexAt expects, and is mapped to the
// screen for the menu. popup returns at once; the chosen entry later works on the selection, not
// on this position.
void NpcListWindow::showMenuAt(const QPoint& position) {
    if (m_npcView->indexAt(position).isValid())
        m_npcMenu->popup(m_npcView->viewport()->mapToGlobal(position));
}

void NpcListWindow::onHeaderClicked(int column) {
    m_model.sort(column);
}

void NpcListWindow::onRowDoubleClicked(const QModelIndex& index) {
    if (m_model.NpcAt(index.row()) == nullptr)
        return;
    // Clicking with Ctrl held toggles a row, so a double click can arrive with its row deselected.
    // Selecting it again makes sure that it counts in the selection.
    m_npcView->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    onViewAttributesTriggered();
}

void NpcListWindow::onViewAttributesTriggered() {
    sendForSelected(TO_NPC_GET_NPC_ATTRIBUTES);
}

// The receiver gets the session's own record and not a copy.
void NpcListWindow::onWarpTriggered() {
    if (ServerNpc* npc = selectedNpc())
        emit warpRequested(*npc);
}

void NpcListWindow::onUpdateLevelTriggered() {
    const ServerNpc* npc = selectedNpc();
    if (npc == nullptr)
        return;
    // The view only refers to the text, so the signal is given a string of its own.
    const std::string_view level = TrimControl(npc->NpcLevel);
    if (!level.empty())
        emit levelUpdateRequested(std::string(level));
}

void NpcListWindow::onDeleteTriggered() {
    const ServerNpc* npc = selectedNpc();
    if (npc == nullptr)
        return;
    // Copied: the box runs the message loop, and the record may go meanwhile.
    const std::int32_t number = npc->NpcId;
    const QString question = tr("Do you really want to delete the npc \"%1\" ?").arg(TextFromWire(npc->NpcName));
    if (m_services.AskOkCancel(this, tr("Question"), question))
        ConfirmSent(m_services, this, m_npcSender.SendToNpc(TO_NPC_DELETE_NPC, EncodeNum3(number)),
                    TargetServer::Npc, tr("request"));
}

bool NpcListWindow::hideOnEscape(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape)
        return false;
    hide();
    return true;
}

// Installed on the list and both buttons. Returning true keeps the key from the control: Escape is
// taken from each of them, Enter only from the list, so the buttons keep their own handling of it.
bool NpcListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (hideOnEscape(key))
        return true;
    if (watched == m_npcView && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        onViewAttributesTriggered();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gets the keys that the controls left unused, and those pressed while the window itself has the
// focus.
void NpcListWindow::keyPressEvent(QKeyEvent* event) {
    if (!hideOnEscape(*event))
        QWidget::keyPressEvent(event);
}

void NpcListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new showing.
    if (!event->spontaneous() && m_model.NeedsSort())
        SortNpcs();
}
