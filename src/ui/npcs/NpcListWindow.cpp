#include "ui/npcs/NpcListWindow.h"

#include "core/ServerNpc.h"
#include "core/UpdateLevels.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"
#include "ui/files/TextEditorWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/WarpDialog.h"
#include "ui/npcs/AddNpcDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace {

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 356;
constexpr int kPanelHeight = 41;
constexpr std::array<int, NpcColumn::Count> kColumnWidths = {135, 80, 125, 65};

} // namespace

NpcListWindow::NpcListWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("NPC List"));

    ListView1 = new QTreeView(this);
    ListView1->setModel(&m_model);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int column = 0; column < NpcColumn::Count; ++column)
        ListView1->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    QHeaderView* header = ListView1->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    // The selection stays visible while a button has the focus.
    KeepSelectionVisible(*ListView1);
    connect(header, &QHeaderView::sectionClicked, this, &NpcListWindow::ListView1ColumnClick);
    connect(ListView1, &QTreeView::doubleClicked, this, &NpcListWindow::ListView1DblClick);
    connect(ListView1, &QTreeView::customContextMenuRequested, this, &NpcListWindow::ListView1ContextPopup);

    Button1 = new QPushButton(QStringLiteral("&Add"), this);
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    connect(Button1, &QPushButton::clicked, this, &NpcListWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &NpcListWindow::Button2Click);

    // The form sees every key first.
    for (QWidget* control : std::initializer_list<QWidget*>{ListView1, Button1, Button2})
        control->installEventFilter(this);

    CreatePopupMenu();
    resize(kClientWidth, kClientHeight);
}

NpcListWindow::~NpcListWindow() = default;

void NpcListWindow::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    const auto add = [this](const char* caption, void (NpcListWindow::*handler)()) {
        QAction* action = PopupMenu1->addAction(QString::fromLatin1(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    PopupMenu1->setDefaultAction(add("&View Attributes", &NpcListWindow::ViewAttributesClick));
    add("&Edit Script", &NpcListWindow::EditScriptClick);
    add("Edit &Flags", &NpcListWindow::EditFlagsClick);
    add("&Reset", &NpcListWindow::ResetClick);
    add("&Warp", &NpcListWindow::WarpClick);
    add("&Update Level", &NpcListWindow::UpdateLevelClick);
    add("&Delete", &NpcListWindow::DeleteClick);
}

void NpcListWindow::AddNpcRow(ServerNpc& npc) {
    m_model.AddNpcRow(npc);
}

void NpcListWindow::UpdateNpcRow(const ServerNpc& npc, int column) {
    m_model.UpdateNpcRow(npc, column);
}

void NpcListWindow::RemoveNpcRow(const ServerNpc& npc) {
    m_model.RemoveNpcRow(npc);
    if (m_context.flagList != nullptr)
        m_context.flagList->forgetNpc(npc.NpcId);
}

void NpcListWindow::clearNpcRows() {
    m_model.Clear();
    if (m_context.flagList != nullptr)
        m_context.flagList->forgetAllNpcs();
}

void NpcListWindow::SortNpcs() {
    m_model.SortNpcs();
}

ServerNpc* NpcListWindow::SelectedNpc() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty() || m_context.remoteFrame == nullptr)
        return nullptr;
    const auto first =
        std::min_element(rows.begin(), rows.end(),
                         [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    ServerNpc* npc = m_model.NpcAt(first->row());
    // A modal box runs the message loop; the NPC may have left meanwhile.
    return m_context.remoteFrame->npcs().Contains(npc) ? npc : nullptr;
}

void NpcListWindow::SendForSelected(int id) {
    if (const ServerNpc* npc = SelectedNpc())
        ConfirmSent(m_context.services, this, m_context.remoteFrame->SendToNpc(id, EncodeNum3(npc->NpcId)),
                    TargetServer::Npc, QStringLiteral("request"));
}

void NpcListWindow::ListView1ColumnClick(int column) {
    m_model.sort(column);
}

void NpcListWindow::ListView1DblClick(const QModelIndex& index) {
    if (m_model.NpcAt(index.row()) == nullptr)
        return;
    ListView1->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ViewAttributesClick();
}

void NpcListWindow::ListView1ContextPopup(const QPoint& position) {
    if (ListView1->indexAt(position).isValid())
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(position));
}

void NpcListWindow::ViewAttributesClick() {
    SendForSelected(TO_NPC_GET_NPC_ATTRIBUTES);
}

void NpcListWindow::EditScriptClick() {
    SendForSelected(TO_NPC_GET_NPC_SCRIPT);
}

void NpcListWindow::EditFlagsClick() {
    SendForSelected(TO_NPC_GET_NPC_FLAGS);
}

void NpcListWindow::ResetClick() {
    SendForSelected(TO_NPC_RESET_NPC);
}

void NpcListWindow::WarpClick() {
    if (ServerNpc* npc = SelectedNpc(); npc != nullptr && m_context.warpFrame != nullptr)
        m_context.warpFrame->openForNpc(*npc);
}

void NpcListWindow::UpdateLevelClick() {
    const ServerNpc* npc = SelectedNpc();
    if (npc == nullptr)
        return;
    const std::string_view level = TrimControl(npc->NpcLevel);
    if (!level.empty())
        SendUpdateLevels(*m_context.remoteFrame, {std::string(level)});
}

void NpcListWindow::DeleteClick() {
    const ServerNpc* npc = SelectedNpc();
    if (npc == nullptr)
        return;
    // Copied: the box runs the message loop, and the record may go meanwhile.
    const std::int32_t number = npc->NpcId;
    const QString question = QStringLiteral("Do you really want to delete the npc \"") +
                             TextFromWire(npc->NpcName) + QStringLiteral("\" ?");
    if (m_context.services.AskOkCancel(this, QStringLiteral("Question"), question) &&
        m_context.remoteFrame != nullptr)
        ConfirmSent(m_context.services, this, m_context.remoteFrame->SendToNpc(TO_NPC_DELETE_NPC, EncodeNum3(number)),
                    TargetServer::Npc, QStringLiteral("request"));
}

void NpcListWindow::Button1Click() {
    if (m_context.addNpcFrame == nullptr)
        return;
    m_context.addNpcFrame->show();
    m_context.addNpcFrame->raise();
    m_context.addNpcFrame->activateWindow();
}

void NpcListWindow::Button2Click() {
    hide();
}

bool NpcListWindow::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return false;
    hide();
    return true;
}

bool NpcListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key))
        return true;
    if (watched == ListView1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        ViewAttributesClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NpcListWindow::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

void NpcListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new showing.
    if (!event->spontaneous() && m_model.NeedsSort())
        SortNpcs();
}

void NpcListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int panelTop = std::max(0, height() - kPanelHeight);
    ListView1->setGeometry(0, 0, width(), panelTop);
    Button1->setGeometry(8, panelTop + 8, 80, 25);
    Button2->setGeometry(std::max(96, width() - 88), panelTop + 8, 80, 25);
}
