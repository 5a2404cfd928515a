#include "ui/players/PlayerListWindow.h"

#include "core/ClientSettings.h"
#include "core/Player.h"
#include "core/PlayerRoster.h"
#include "protocol/Recipients.h"
#include "protocol/StatusNames.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/AdminMessageDialog.h"
#include "ui/messages/HistoryViewer.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/messages/WarpDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <exception>
#include <numeric>

namespace {

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 356;
constexpr int kPanelHeight = 65;
constexpr int kBlinkMilliseconds = 500;
constexpr int kImageSize = 16;
constexpr std::array<int, 4> kColumnWidths = {20, 120, 100, 116};

// A 16 x 16 row image in the outline and fill colours, drawn by draw.
template <typename Draw> QIcon DrawRowImage(const QColor& outline, const QColor& fill, Draw draw) {
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    draw(painter);
    return QIcon(pixmap);
}

// A head and shoulders: somebody is online.
QIcon DrawPlainRowImage() {
    return DrawRowImage(QColor(0, 80, 0), QColor(0, 160, 0), [](QPainter& painter) {
        painter.drawEllipse(QRectF(5, 1.5, 6, 6));
        painter.drawRoundedRect(QRectF(2.5, 8.5, 11, 6.5), 3, 3);
    });
}

// A sealed envelope: a private message waits.
QIcon DrawNewMessageRowImage() {
    return DrawRowImage(QColor(128, 0, 0), QColor(255, 220, 0), [](QPainter& painter) {
        painter.drawRect(QRectF(1.5, 3.5, 13, 9));
        painter.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
    });
}

// The image column shows the row's image, as the list's image list would.
class RowImageDelegate final : public QStyledItemDelegate {
public:
    explicit RowImageDelegate(const std::array<QIcon, 2>& images, QObject* parent)
        : QStyledItemDelegate(parent), m_images(images) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const std::array<QIcon, 2>& m_images;
};

void RowImageDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != PlayerColumn::Image)
        return;
    const int image = index.data(PlayerListModel::RowImageRole).toInt();
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = m_images[image == 1 ? 1 : 0];
    option->decorationSize = QSize(kImageSize, kImageSize);
}

std::string IdOf(const Player& player) {
    return player.EncodeId();
}

std::string AccountOf(const Player& player) {
    return player.account;
}

// The players of the rows in row order; rows without a player are skipped.
std::vector<const Player*> PlayersOfRows(const PlayerListModel& model, std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    std::vector<const Player*> players;
    for (const int row : rows)
        if (const Player* player = model.PlayerAt(row))
            players.push_back(player);
    return players;
}

void OpenWriterFor(AppContext& context, const std::vector<const Player*>& players, const QString& label,
                   QWidget* owner) {
    if (players.empty() || context.rtfMessage == nullptr)
        return;
    std::vector<int> ids;
    for (const Player* player : players)
        ids.push_back(player->id);
    context.rtfMessage->editors().openWriter(MakeRecipients(ids), label, owner);
}

void WriteToSelection(PlayerListWindow& stats, AppContext& context) {
    std::vector<int> rows;
    for (const QModelIndex& index : stats.ListView1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    const std::vector<const Player*> players = PlayersOfRows(stats.model(), rows);
    if (players.empty())
        return;
    const QString label =
        players.size() > 1 ? QStringLiteral("to selected") : TextFromWire(players.front()->nickname);
    OpenWriterFor(context, players, label, &stats);
}

void WriteToAll(PlayerListWindow& stats, AppContext& context) {
    std::vector<int> rows(static_cast<std::size_t>(stats.model().rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    OpenWriterFor(context, PlayersOfRows(stats.model(), rows), QStringLiteral("to all"), &stats);
}

} // namespace

PlayerListWindow::PlayerListWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Player statistics"));
    ImageList1 = {DrawPlainRowImage(), DrawNewMessageRowImage()};

    ListView1 = new QTreeView(this);
    ListView1->setModel(&m_model);
    ListView1->setItemDelegate(new RowImageDelegate(ImageList1, ListView1));
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(kImageSize, kImageSize));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = ListView1->header();
    // The image column is narrower than a header section usually may be.
    header->setMinimumSectionSize(kColumnWidths[0]);
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column)
        ListView1->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(true);
    // The selection stays visible while the status box has the focus.
    KeepSelectionVisible(*ListView1);
    connect(header, &QHeaderView::sectionClicked, this, &PlayerListWindow::ListView1ColumnClick);
    connect(ListView1, &QTreeView::doubleClicked, this, &PlayerListWindow::ListView1DblClick);
    connect(ListView1, &QTreeView::customContextMenuRequested, this, &PlayerListWindow::ListView1ContextPopup);

    Panel1 = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("Status:"), Panel1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(8, 8, 40, 21);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(52, 8, 145, 21);
    connect(ComboBox1, &QComboBox::activated, this, &PlayerListWindow::ComboBox1Change);
    Button6 = new QPushButton(QStringLiteral("&Admin Message To All"), Panel1);
    Button6->setGeometry(8, 36, 150, 25);
    Button2 = new QPushButton(QStringLiteral("&Private Message To All"), Panel1);
    Button2->setGeometry(164, 36, 150, 25);
    Button1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    Button1->setGeometry(kClientWidth - 88, 36, 80, 25);
    ListView1->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
    connect(Button1, &QPushButton::clicked, this, &PlayerListWindow::Button1Click);
    connect(Button6, &QPushButton::clicked, this, [this] {
        const PlayerRoster* roster = Roster();
        if (roster != nullptr && roster->Count() > 0 && m_context.sendFrame != nullptr)
            m_context.sendFrame->openForAll();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { WriteToAll(*this, m_context); });

    // The form sees every key first.
    for (QWidget* control : std::initializer_list<QWidget*>{ListView1, ComboBox1, Button6, Button2, Button1})
        control->installEventFilter(this);

    CreatePopupMenu();
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &PlayerListWindow::UpdateButtons);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &PlayerListWindow::UpdateButtons);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &PlayerListWindow::UpdateButtons);

    SetStatusNames(kDefaultStatusNames);
    UpdateButtons();

    Timer1 = new QTimer(this);
    Timer1->setInterval(kBlinkMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &PlayerListWindow::Timer1Timer);
    Timer1->start();

    resize(kClientWidth, kClientHeight);
}

PlayerListWindow::~PlayerListWindow() = default;

void PlayerListWindow::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    const auto add = [this](const char* caption, auto handler) {
        connect(PopupMenu1->addAction(QString::fromUtf8(caption)), &QAction::triggered, this, handler);
    };
    add("&Private Message", [this] { WriteToSelection(*this, m_context); });
    add("&History", [this] {
        const Player* player = SelectedPlayer();
        if (player != nullptr && m_context.rtfMessage != nullptr)
            m_context.rtfMessage->showHistory(*player);
    });
    PopupMenu1->setDefaultAction(PopupMenu1->actions().front());
    PopupMenu1->addSeparator();
    add("&Edit Attributes", [this] { SendForSelected(TO_GAME_GET_PLAYER_ATTRIBUTES, IdOf); });
    add("Edit &Rights", [this] { SendForSelected(TO_GAME_GET_RIGHTS, AccountOf); });
    add("Edit &Comments", [this] { SendForSelected(TO_GAME_GET_COMMENTS, AccountOf); });
    add("Edit &Ban", [this] { SendForSelected(TO_GAME_GET_BAN, AccountOf); });
    add("Re&set", [this] { ResetClick(); });
    add("Edit &Account", [this] { SendForSelected(TO_GAME_GET_ACCOUNT, AccountOf); });
    PopupMenu1->addSeparator();
    add("&Warp", [this] {
        Player* player = SelectedPlayer();
        if (player != nullptr && m_context.warpFrame != nullptr)
            m_context.warpFrame->openForPlayer(*player);
    });
    add("&Update Level", [this] { UpdateLevelClick(); });
    add("Admin &Message", [this] {
        Player* player = SelectedPlayer();
        if (player != nullptr && m_context.sendFrame != nullptr)
            m_context.sendFrame->openForPlayer(*player);
    });
    add("&Disconnect", [this] { SendForSelected(TO_GAME_DISCONNECT_PLAYER, IdOf); });
}

PlayerRoster* PlayerListWindow::Roster() const {
    return m_context.remoteFrame != nullptr ? &m_context.remoteFrame->players() : nullptr;
}

void PlayerListWindow::AddPlayer(Player& player) {
    m_model.AddPlayer(player);
}

void PlayerListWindow::RefreshPlayer(Player& player, int aspect) {
    m_model.RefreshPlayer(player, aspect);
}

void PlayerListWindow::RemovePlayer(Player& player) {
    m_model.RemovePlayer(player);
}

void PlayerListWindow::clearPlayers() {
    m_model.Clear();
}

void PlayerListWindow::SortPlayers() {
    m_model.SortPlayers();
}

void PlayerListWindow::SetStatusNames(std::string_view text) {
    try {
        std::vector<std::string> names = ParseStatusNames(text);
        // The shown entry came from the server's names, so it converts back whole.
        const int selected = StatusIndexAfterReplace(names, TextToWire(ComboBox1->currentText()).bytes);
        QStringList entries;
        for (const std::string& name : names)
            entries.append(TextFromWire(name));
        ComboBox1->clear();
        ComboBox1->addItems(entries);
        ComboBox1->setCurrentIndex(selected);
        m_model.SetStatusNames(std::move(names));
    } catch (const std::exception&) {
        // The box keeps what it has.
    }
}

void PlayerListWindow::SetAway(bool goAway) {
    ComboBox1->setCurrentIndex(StatusIndexAfterSetAway(m_model.StatusNames(), ComboBox1->currentIndex(), goAway));
}

int PlayerListWindow::OwnStatus() const {
    return std::max(0, ComboBox1->currentIndex());
}

SendResult PlayerListWindow::SendOwnStatus() {
    if (m_context.remoteFrame == nullptr)
        return SendResult::NotConnected;
    return m_context.remoteFrame->SendToGame(TO_GAME_SET_OWN_ATTRIBUTES, 'U' + EncodeNum1(OwnStatus()));
}

Player* PlayerListWindow::SelectedPlayer() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const auto first = std::min_element(rows.begin(), rows.end(),
                                         [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return m_model.PlayerAt(first->row());
}

void PlayerListWindow::OpenPendingMessages(Player* player) {
    // Without the window that shows them, the messages keep waiting.
    if (player == nullptr || m_context.rtfMessage == nullptr)
        return;
    m_context.rtfMessage->editors().takeEditor(this)->showReceived(player);
    // Reading the messages may run other handlers, which can remove the player.
    PlayerRoster* roster = Roster();
    if (roster != nullptr && roster->Contains(player))
        roster->MarkMessagesRead(*player);
    if (NeedsResort())
        SortPlayers();
}

bool PlayerListWindow::openFirstPendingMessages() {
    for (int row = 0; row < m_model.rowCount(); ++row) {
        Player* player = m_model.PlayerAt(row);
        if (player->pendingMessages.empty())
            continue;
        OpenPendingMessages(player);
        if (Roster() != nullptr && Roster()->Contains(player))
            m_model.SetRowImage(m_model.RowOf(*player), 0);
        return true;
    }
    return false;
}

void PlayerListWindow::confirmReset(const std::string& account) {
    const QString question = QStringLiteral("Do you really want to reset the attributes of \"") +
                             TextFromWire(account) + "\" ?";
    if (m_context.services.AskOkCancel(this, QStringLiteral("Question"), question))
        SendToGameConfirmed(m_context, this, TO_GAME_RESET_ATTRIBUTES, account, QStringLiteral("request"));
}

void PlayerListWindow::SendForSelected(int id, std::string (*payload)(const Player&)) {
    const Player* player = SelectedPlayer();
    if (player != nullptr)
        SendToGameConfirmed(m_context, this, id, payload(*player), QStringLiteral("request"));
}

void PlayerListWindow::UpdateLevelClick() {
    const Player* player = SelectedPlayer();
    if (player == nullptr || m_context.remoteFrame == nullptr)
        return;
    const std::string_view level = TrimControl(player->level);
    if (!level.empty())
        m_context.remoteFrame->SendUpdateLevels({std::string(level)});
}

void PlayerListWindow::ResetClick() {
    // The account is copied: the box runs the message loop, and the record may go meanwhile.
    if (const Player* player = SelectedPlayer())
        confirmReset(std::string(player->account));
}

void PlayerListWindow::Timer1Timer() {
    m_blink = !m_blink;
    if (isVisible())
        m_model.ShowBlink(m_blink);
    const PlayerRoster* roster = Roster();
    if (roster == nullptr)
        return;
    const bool waiting = std::any_of(roster->begin(), roster->end(),
                                     [](const Player& player) { return !player.pendingMessages.empty(); });
    const int trayImage = waiting && m_blink ? 1 : 0;
    ClientSettings& settings = m_context.settings;
    if (trayImage != settings.TrayIconIndex) {
        settings.TrayIconIndex = trayImage;
        m_context.remoteFrame->showTrayImage(trayImage);
    }
}

void PlayerListWindow::Button1Click() {
    hide();
}

void PlayerListWindow::ComboBox1Change() {
    ConfirmSent(m_context.services, this, SendOwnStatus(), TargetServer::Game, QStringLiteral("status"));
}

void PlayerListWindow::ListView1ColumnClick(int column) {
    m_model.sort(column);
}

void PlayerListWindow::ListView1KeyDown(QKeyEvent* event) {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row =
        std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return a.row() < b.row();
        })->row();
    Player* player = m_model.PlayerAt(row);
    event->accept();
    if (player != nullptr && !player->pendingMessages.empty()) {
        m_model.SetRowImage(row, 0);
        OpenPendingMessages(player);
    } else {
        WriteToSelection(*this, m_context);
    }
}

void PlayerListWindow::ListView1DblClick(const QModelIndex& index) {
    Player* player = m_model.PlayerAt(index.row());
    if (player == nullptr)
        return;
    ListView1->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (player->pendingMessages.empty()) {
        WriteToSelection(*this, m_context);
        return;
    }
    OpenPendingMessages(player);
    if (Roster() != nullptr && Roster()->Contains(player))
        m_model.SetRowImage(m_model.RowOf(*player), 0);
}

void PlayerListWindow::ListView1ContextPopup(const QPoint& position) {
    if (ListView1->indexAt(position).isValid())
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(position));
}

bool PlayerListWindow::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Delete:
        SendForSelected(TO_GAME_DISCONNECT_PLAYER, IdOf);
        return true;
    default:
        return false;
    }
}

void PlayerListWindow::UpdateButtons() {
    const bool anyPlayer = m_model.rowCount() > 0;
    Button6->setEnabled(anyPlayer);
    Button2->setEnabled(anyPlayer);
}

bool PlayerListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key))
        return true;
    if (watched == ListView1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        ListView1KeyDown(key);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerListWindow::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

void PlayerListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous())
        return;
    if (NeedsResort())
        SortPlayers();
    if (m_context.settings.AttachAway) {
        SetAway(false);
        SendOwnStatus();
    }
    UpdateButtons();
}

void PlayerListWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_context.settings.AttachAway)
        return;
    SetAway(true);
    SendOwnStatus();
}

void PlayerListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int panelTop = std::max(0, height() - kPanelHeight);
    ListView1->setGeometry(0, 0, width(), panelTop);
    Panel1->setGeometry(0, panelTop, width(), kPanelHeight);
    Button1->move(std::max(Button2->geometry().right() + 8, width() - 88), Button1->y());
}
