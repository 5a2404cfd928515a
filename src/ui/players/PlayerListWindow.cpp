/*
 * Shows the players of the session in a list that can be filtered and sorted, and turns menu
 * entries, keys and buttons into requests to the game server or signals for other windows. An
 * index of the view goes through m_filterSwitch to a row of m_model, and that row leads to the
 * player. Players can leave while a signal or a message box runs, so code after such a call asks
 * the roster first or works on a copy. Timers delay sorting while the user works in the list,
 * drive the blinking and gather count updates. Showing and hiding can also change the away status.
 */
#include "ui/players/PlayerListWindow.h"

#include "core/ClientSettings.h"
#include "core/GameRequests.h"
#include "core/Player.h"
#include "core/PlayerListLayout.h"
#include "core/PlayerRoster.h"
#include "core/WireText.h"
#include "protocol/Recipients.h"
#include "protocol/StatusNames.h"
#include "protocol/ToGameIds.h"
#include "protocol/WireCodec.h"
#include "session/GameSession.h"
#include "ui/common/FilterSwitch.h"
#include "ui/common/GameSends.h"
#include "ui/common/InputFeedback.h"
#include "ui/common/KeyboardConventions.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <exception>
#include <numeric>

namespace {

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 356;
// The widths the controls had in the form; larger fonts widen them.
constexpr int kStatusBoxWidth = 145;
constexpr int kAllPlayersButtonWidth = 150;
constexpr int kCloseButtonWidth = 80;
// One phase of the blinking; lit and unlit together take 1000 milliseconds.
constexpr int kBlinkMilliseconds = 500;
constexpr int kImageSize = 16;
// The first width also serves as the smallest section size of the header. The last is just a
// starting value, because the last section stretches.
constexpr std::array<int, 4> kColumnWidths = {20, 120, 100, 116};

// A 16 x 16 row image in the outline and fill colours, drawn by draw.
template <typename Draw> QIcon DrawRowImage(const QColor& outline, const QColor& fill, Draw draw) {
    QPixmap pixmap(kImageSize, kImageSize);
    // A new pixmap has undefined content, so it is cleared before painting. Pixels that draw
    // leaves alone stay transparent and let the background of the row show through.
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
        // The halves put a line of width 1 exactly on whole pixels: the left edge at 1.5 covers
        // pixel column 1, and the right edge at 1.5 + 13 = 14.5 covers column 14.
        painter.drawRect(QRectF(1.5, 3.5, 13, 9));
        // The flap runs from the upper left corner down to the middle and up to the upper right
        // corner. A polyline is not filled, so the envelope's colour stays as it was.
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
    // Kept by reference, so the array must exist for as long as the delegate paints. The window
    // passes its own m_rowImages.
    const std::array<QIcon, 2>& m_images;
};

void RowImageDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base class fills the option from the model first; the image is set afterwards, so that
    // it is not overwritten.
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != PlayerColumn::Image)
        return;
    const int image = index.data(PlayerListModel::RowImageRole).toInt();
    // Without this flag the style would leave no room for the icon and would not draw it.
    option->features |= QStyleOptionViewItem::HasDecoration;
    // Any number other than 1 gives the plain image, so the index stays within the two images even
    // when the model has no value for the role.
    option->icon = m_images[image == 1 ? 1 : 0];
    option->decorationSize = QSize(kImageSize, kImageSize);
}

// This and AccountOf are plain functions so that sendForSelected can take either one as the way to
// name the player in a request.
std::string IdOf(const Player& player) {
    return player.EncodeId();
}

std::string AccountOf(const Player& player) {
    return player.account;
}

// The nickname, account, id, level and status, each escaped: names come from the
// server, and a tooltip that looks like markup is shown as markup.
QString RowToolTip(const Player& player, const std::vector<std::string>& statusNames) {
    const QString status = TextFromWire(StatusText(player, statusNames));
    // The captions are only marked for translation in this table and are translated in the loop
    // below. A free function has no tr, so the context is written out in both places.
    const std::pair<const char*, QString> lines[] = {
        {QT_TRANSLATE_NOOP("PlayerListWindow", "Nickname"), TextFromWire(player.nickname)},
        {QT_TRANSLATE_NOOP("PlayerListWindow", "Account"), TextFromWire(player.account)},
        {QT_TRANSLATE_NOOP("PlayerListWindow", "ID"), QString::number(player.id)},
        {QT_TRANSLATE_NOOP("PlayerListWindow", "Level"), TextFromWire(LevelText(player))},
        {QT_TRANSLATE_NOOP("PlayerListWindow", "Status"), status},
    };
    QStringList shown;
    for (const auto& [caption, value] : lines)
        shown.append(QCoreApplication::translate("PlayerListWindow", caption) + QStringLiteral(": ") + value.toHtmlEscaped());
    // The paragraph tag makes Qt treat the whole tip as rich text, which the line breaks need,
    // while the escaped values appear as typed: a nickname <b>Al</b> shows its brackets. The
    // white-space style keeps runs of spaces and stops long lines from wrapping.
    return QStringLiteral("<p style='white-space:pre'>") + shown.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

// The players of the rows in row order; rows without a player are skipped.
std::vector<const Player*> PlayersOfRows(const PlayerListModel& model, std::vector<int> rows) {
    // The rows came by value, so sorting them leaves the caller's list as it was.
    std::sort(rows.begin(), rows.end());
    std::vector<const Player*> players;
    for (const int row : rows)
        if (const Player* player = model.PlayerAt(row))
            players.push_back(player);
    return players;
}

} // namespace

PlayerListWindow::PlayerListWindow(GameSession& session, ClientSettings& settings, UiServices& services,
                                   QWidget* parent)
    : QWidget(parent), m_session(session), m_game(session), m_roster(session.players()), m_settings(settings),
      m_services(services) {
    setWindowTitle(tr("Player statistics"));
    m_rowImages = {DrawPlainRowImage(), DrawNewMessageRowImage()};

    m_filterBox = new QLineEdit(this);
    m_filterBox->setPlaceholderText(tr("Filter"));
    m_filterBox->setAccessibleName(tr("Filter players"));
    m_filterBox->setAccessibleDescription(tr(
        "Shows only the players whose nickname, account or ID contains the text; Down moves into the list"));
    m_filterBox->setClearButtonEnabled(true);
    m_countLabel = new QLabel(this);
    m_countLabel->setTextFormat(Qt::PlainText);
    connect(m_filterBox, &QLineEdit::textChanged, this, &PlayerListWindow::onFilterEdited);

    m_playerView = new QTreeView(this);
    m_playerView->setAccessibleName(tr("Players"));
    // The switch stands between the view and the two models, so a row number of the view need not
    // be the row number in m_model. toSource and toShown translate between them.
    m_filterSwitch = std::make_unique<FilterSwitch>(*m_playerView, m_model, m_filter);
    m_playerView->setItemDelegate(new RowImageDelegate(m_rowImages, m_playerView));
    m_playerView->setRootIsDecorated(false);
    m_playerView->setItemsExpandable(false);
    m_playerView->setUniformRowHeights(true);
    m_playerView->setAllColumnsShowFocus(true);
    m_playerView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_playerView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_playerView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_playerView->setIconSize(QSize(kImageSize, kImageSize));
    m_playerView->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_playerView->header();
    // The image column is narrower than a header section usually may be.
    header->setMinimumSectionSize(kColumnWidths[0]);
    // A section cannot be set narrower than the header's minimum, so the 20 of the image column
    // holds only because the minimum was lowered before this loop.
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column)
        m_playerView->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(true);
    // The selection stays visible while the status box has the focus.
    KeepSelectionVisible(*m_playerView);
    connect(header, &QHeaderView::sectionClicked, this, &PlayerListWindow::onHeaderClicked);
    connect(m_playerView, &QTreeView::doubleClicked, this, &PlayerListWindow::onRowDoubleClicked);
    connect(m_playerView, &QTreeView::customContextMenuRequested, this, &PlayerListWindow::onContextMenuRequested);

    auto* statusLabel = new QLabel(tr("Status:"), this);
    statusLabel->setTextFormat(Qt::PlainText);
    m_statusBox = new QComboBox(this);
    m_statusBox->setEditable(false);
    m_statusBox->setMinimumWidth(kStatusBoxWidth);
    statusLabel->setBuddy(m_statusBox);
    // activated comes only from a choice by the user, even of the entry already shown, and is what
    // sends the status with a confirmation. currentIndexChanged comes before it, so the session
    // already holds the new status when onStatusActivated sends it.
    connect(m_statusBox, &QComboBox::activated, this, &PlayerListWindow::onStatusActivated);
    // Whatever moves the box moves the session's status; a refill of its names is no choice.
    connect(m_statusBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_fillingStatusBox)
            m_session.setOwnStatus(index);
    });
    m_adminMessageToAllButton = new QPushButton(tr("&Admin Message To All"), this);
    m_adminMessageToAllButton->setMinimumWidth(kAllPlayersButtonWidth);
    m_privateMessageToAllButton = new QPushButton(tr("&Private Message To All"), this);
    m_privateMessageToAllButton->setMinimumWidth(kAllPlayersButtonWidth);
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setMinimumWidth(kCloseButtonWidth);
    // A larger desktop font widens the window rather than cut the captions: a minimum
    // width set by hand would hold even below what the caption needs.
    for (QPushButton* button : {m_adminMessageToAllButton, m_privateMessageToAllButton, m_closeButton})
        button->setMinimumWidth(std::max(button->minimumWidth(), button->sizeHint().width()));
    connect(m_closeButton, &QPushButton::clicked, this, &PlayerListWindow::onCloseClicked);
    connect(m_adminMessageToAllButton, &QPushButton::clicked, this, &PlayerListWindow::onAdminMessageToAllClicked);
    connect(m_privateMessageToAllButton, &QPushButton::clicked, this, &PlayerListWindow::writeToAll);

    // The gaps the form had between its controls.
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    statusRow->addWidget(statusLabel);
    statusRow->addWidget(m_statusBox);
    statusRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->addWidget(m_adminMessageToAllButton);
    buttonRow->addWidget(m_privateMessageToAllButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_closeButton);
    auto* panel = new QVBoxLayout;
    panel->setContentsMargins(8, 8, 8, 4);
    panel->setSpacing(7);
    panel->addLayout(statusRow);
    panel->addLayout(buttonRow);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(8, 6, 8, 6);
    filterRow->addWidget(m_filterBox, 1);
    filterRow->addWidget(m_countLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(filterRow);
    layout->addWidget(m_playerView, 1);
    layout->addLayout(panel);

    // The form sees every key first.
    for (QWidget* control : std::initializer_list<QWidget*>{m_filterBox, m_playerView, m_statusBox,
                                                            m_adminMessageToAllButton, m_privateMessageToAllButton,
                                                            m_closeButton})
        control->installEventFilter(this);
    // Mouse, enter, leave and tooltip events of the list arrive at its viewport, while key presses
    // arrive at the view itself, so both need the filter.
    m_playerView->viewport()->installEventFilter(this);
    // The list keeps the focus it had, for Enter and Delete; Ctrl+F reaches the filter.
    m_playerView->setFocus();
    // Selecting the old text lets the next typed letter replace it.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_filterBox->setFocus(Qt::ShortcutFocusReason);
        m_filterBox->selectAll();
    });

    createPlayerMenu();
    // These follow m_model and not the filter: the buttons address all players, so they stay
    // enabled when the filter hides every row.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &PlayerListWindow::updateAllPlayersButtons);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &PlayerListWindow::updateAllPlayersButtons);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &PlayerListWindow::updateAllPlayersButtons);
    // The count follows the rows shown and all rows, hidden ones too. A burst of arrivals
    // sets it once, when the event loop next runs.
    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(0);
    connect(m_countTimer, &QTimer::timeout, this, &PlayerListWindow::updateCount);
    for (const QAbstractItemModel* rows : std::initializer_list<const QAbstractItemModel*>{&m_model, &m_filter}) {
        for (const auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(rows, change, this, &PlayerListWindow::scheduleCountUpdate);
        connect(rows, &QAbstractItemModel::modelReset, this, &PlayerListWindow::scheduleCountUpdate);
    }
    updateCount();

    // Filled at once, since the session may have its names already; the signal covers later
    // changes.
    showStatusNames();
    connect(&m_session, &GameSession::statusNamesReceived, this, &PlayerListWindow::showStatusNames);
    // The box reports the new index back through setOwnStatus. The circle ends there, because the
    // box signals only when its index really changes.
    connect(&m_session, &GameSession::ownStatusChanged, m_statusBox, &QComboBox::setCurrentIndex);
    updateAllPlayersButtons();

    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(kHoldMilliseconds);
    connect(m_holdTimer, &QTimer::timeout, this, &PlayerListWindow::onHoldEnded);

    // Not started here. RefreshPlayer starts it when a player has messages waiting, and
    // onBlinkTimeout stops it again.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(kBlinkMilliseconds);
    connect(m_blinkTimer, &QTimer::timeout, this, &PlayerListWindow::onBlinkTimeout);

    resize(kClientWidth, kClientHeight);
}

PlayerListWindow::~PlayerListWindow() {
    // The view is a child widget, which the base class destroys after this body, so its column
    // widths can still be read here.
    saveLayout();
}

void PlayerListWindow::createPlayerMenu() {
    m_playerMenu = new QMenu(this);
    // The handler may be a member function or a lambda; connect accepts both with this window as
    // the receiver.
    const auto add = [this](const char* caption, auto handler) {
        connect(m_playerMenu->addAction(tr(caption)), &QAction::triggered, this, handler);
    };
    add(QT_TR_NOOP("&Private Message"), &PlayerListWindow::writeToSelection);
    add(QT_TR_NOOP("&History"), &PlayerListWindow::onHistoryTriggered);
    m_playerMenu->setDefaultAction(m_playerMenu->actions().front());
    m_playerMenu->addSeparator();
    // The payload has to fit the request: attributes and disconnecting name the player by id,
    // while rights, comments, ban and account go by the account name.
    add(QT_TR_NOOP("&Edit Attributes"), [this] { sendForSelected(TO_GAME_GET_PLAYER_ATTRIBUTES, IdOf); });
    add(QT_TR_NOOP("Edit &Rights"), [this] { sendForSelected(TO_GAME_GET_RIGHTS, AccountOf); });
    add(QT_TR_NOOP("Edit &Comments"), [this] { sendForSelected(TO_GAME_GET_COMMENTS, AccountOf); });
    add(QT_TR_NOOP("Edit &Ban"), [this] { sendForSelected(TO_GAME_GET_BAN, AccountOf); });
    add(QT_TR_NOOP("Re&set"), &PlayerListWindow::onResetTriggered);
    add(QT_TR_NOOP("Edit &Account"), [this] { sendForSelected(TO_GAME_GET_ACCOUNT, AccountOf); });
    add(QT_TR_NOOP("&Journal for this account"), [this] {
        if (const Player* player = selectedPlayer())
            emit journalRequested(TextFromWire(AccountOf(*player)));
    });
    m_playerMenu->addSeparator();
    add(QT_TR_NOOP("&Warp"), &PlayerListWindow::onWarpTriggered);
    add(QT_TR_NOOP("&Update Level"), &PlayerListWindow::onUpdateLevelTriggered);
    add(QT_TR_NOOP("Admin &Message"), &PlayerListWindow::onAdminMessageTriggered);
    add(QT_TR_NOOP("&Disconnect"), [this] { sendForSelected(TO_GAME_DISCONNECT_PLAYER, IdOf); });
    m_playerMenu->addSeparator();
    QMenu* copy = m_playerMenu->addMenu(tr("C&opy"));
    const std::pair<const char*, CopiedField> copied[] = {
        {QT_TR_NOOP("&Nicknames"), CopiedField::Nickname},
        {QT_TR_NOOP("&Accounts"), CopiedField::Account},
        {QT_TR_NOOP("&IDs"), CopiedField::Id}};
    // The field is captured by value, because the loop variable is gone when the entry is chosen.
    for (const auto& [caption, field] : copied)
        connect(copy->addAction(tr(caption)), &QAction::triggered, this,
                [this, field] { copySelected(field); });
}

// Returns rows of m_model and not of the view, in ascending order. If the selected lines stand for
// the model rows 7 and 3, the result is {3, 7}, and callers that need a single player take the
// first.
std::vector<int> PlayerListWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_playerView->selectionModel()->selectedRows())
        rows.push_back(m_filterSwitch->toSource(index).row());
    // What the keyboard shows as chosen: the current row, when nothing is selected.
    if (const QModelIndex current = m_filterSwitch->toSource(m_playerView->currentIndex());
        rows.empty() && current.isValid())
        rows.push_back(current.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

Player* PlayerListWindow::playerOfViewIndex(const QModelIndex& index) const {
    const QModelIndex row = m_filterSwitch->toSource(index);
    // An invalid index, such as the one for the empty area below the last row, gives no player.
    return row.isValid() ? m_model.PlayerAt(row.row()) : nullptr;
}

QModelIndex PlayerListWindow::viewIndex(int row, int column) const {
    return m_filterSwitch->toShown(m_model.index(row, column));
}

// Puts one line per player on the clipboard in row order, so the ids 12 and 5 become two lines, 12
// and then 5. With no player chosen the clipboard keeps what it had.
void PlayerListWindow::copySelected(CopiedField field) const {
    QStringList lines;
    for (const Player* player : PlayersOfRows(m_model, selectedRows())) {
        switch (field) {
        case CopiedField::Nickname:
            lines.append(TextFromWire(player->nickname));
            break;
        case CopiedField::Account:
            lines.append(TextFromWire(player->account));
            break;
        case CopiedField::Id:
            lines.append(QString::number(player->id));
            break;
        }
    }
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join('\n'));
}

void PlayerListWindow::restoreLayout(const QString& programFolder) {
    // Remembered even when no layout can be loaded, so that saveLayout has a place to write the
    // first one.
    m_programFolder = programFolder;
    const std::optional<PlayerListLayout> layout = LoadPlayerListLayout(programFolder);
    if (!layout)
        return;
    for (std::size_t column = 0; column < layout->columnWidths.size(); ++column)
        m_playerView->setColumnWidth(static_cast<int>(column), layout->columnWidths[column]);
    m_model.sort(layout->sortColumn);
}

void PlayerListWindow::saveLayout() const {
    // Until restoreLayout has named a folder there is nowhere to save, and the starting widths
    // cannot replace a stored layout.
    if (m_programFolder.isEmpty())
        return;
    PlayerListLayout layout;
    for (std::size_t column = 0; column < layout.columnWidths.size(); ++column)
        layout.columnWidths[column] = m_playerView->columnWidth(static_cast<int>(column));
    layout.sortColumn = m_model.SortColumn();
    // A layout that cannot be kept only costs the user the widths next time.
    (void)SavePlayerListLayout(m_programFolder, layout);
}

void PlayerListWindow::onFilterEdited(const QString& text) {
    // The switch gets the text and a function that puts it into m_filter, so it decides when the
    // filter text changes relative to its own work on the view.
    m_filterSwitch->filterBy(text, [this](const QString& typed) { m_filter.setFilterText(typed); });
    SelectFirstRowIfNone(*m_playerView);
    updateCount();
}

void PlayerListWindow::scheduleCountUpdate() {
    if (!m_countTimer->isActive())
        m_countTimer->start();
}

void PlayerListWindow::updateCount() {
    // A direct update makes a scheduled one pointless, so that one is dropped.
    m_countTimer->stop();
    m_countLabel->setText(m_filter.CountText());
}

// The position in the event is relative to the viewport, where the filter caught it, and that is
// what indexAt expects. Returning true keeps the view from showing a tip of its own.
bool PlayerListWindow::showRowToolTip(QEvent* event) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_playerView->indexAt(help->pos());
    const Player* player = playerOfViewIndex(index);
    if (player == nullptr) {
        // No player is under the pointer: a tip left from another row is taken down, and the event
        // is marked as not used.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The rectangle covers one cell. Qt hides the tip once the pointer leaves it, so a tip does
    // not linger over another row.
    QToolTip::showText(help->globalPos(), RowToolTip(*player, m_model.StatusNames()), m_playerView->viewport(),
                       m_playerView->visualRect(index));
    return true;
}

void PlayerListWindow::AddPlayer(Player& player) {
    m_model.AddPlayer(player);
}

void PlayerListWindow::RefreshPlayer(Player& player, int aspect) {
    m_model.RefreshPlayer(player, aspect);
    // The blink timer rests while nothing waits, so the first message has to wake it. A running
    // timer is left alone, because starting it again would delay the next change.
    if (!player.pendingMessages.empty() && !m_blinkTimer->isActive())
        m_blinkTimer->start();
}

void PlayerListWindow::RemovePlayer(Player& player) {
    m_model.RemovePlayer(player);
}

void PlayerListWindow::clearPlayers() {
    m_model.Clear();
}

void PlayerListWindow::SortPlayers() {
    // Sorting now would move rows while the user points at or works on them. The request is not
    // queued; onHoldEnded asks NeedsResort later and catches up.
    if (!holdsStill())
        m_model.SortPlayers();
}

// The rows hold still while the pointer is over the list, or for kHoldMilliseconds after the last
// key or mouse press in it. Each press starts that time afresh.
bool PlayerListWindow::holdsStill() const {
    return m_pointerOverList || m_holdTimer->isActive();
}

// Called both when the timer runs out and when the pointer leaves, so whichever hold ends last
// does the sorting. A single-shot timer is already inactive when its timeout arrives, so it does
// not block itself here.
void PlayerListWindow::onHoldEnded() {
    if (!holdsStill() && NeedsResort())
        m_model.SortPlayers();
}

void PlayerListWindow::showStatusNames() {
    const std::vector<std::string>& names = m_session.statusNames();
    QStringList entries;
    for (const std::string& name : names)
        entries.append(TextFromWire(name));
    // Clearing the box moves its index to -1 and adding entries moves it to 0, and both are
    // signalled. Without the flag those values would go to setOwnStatus before statusIndex is read
    // below, and the user's status would be lost.
    m_fillingStatusBox = true;
    m_statusBox->clear();
    m_statusBox->addItems(entries);
    m_statusBox->setCurrentIndex(m_session.statusIndex());
    m_fillingStatusBox = false;
    m_model.SetStatusNames(names);
}

void PlayerListWindow::SetAway(bool goAway) {
    m_session.setAway(goAway);
}

int PlayerListWindow::OwnStatus() const {
    return m_session.ownStatus();
}

SendResult PlayerListWindow::sendOwnStatus() {
    return m_session.sendOwnStatus();
}

// With several rows selected this is the player of the topmost one in the model, or null when
// nothing is chosen.
Player* PlayerListWindow::selectedPlayer() const {
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? nullptr : m_model.PlayerAt(rows.front());
}

// Hands the player to the window that shows messages and marks them read only afterwards, so that
// the receiver still finds them waiting.
void PlayerListWindow::openPendingMessages(Player* player) {
    // Without a window that shows them, the messages keep waiting.
    if (player == nullptr || !isSignalConnected(QMetaMethod::fromSignal(&PlayerListWindow::receivedMessagesRequested)))
        return;
    emit receivedMessagesRequested(*player);
    // Reading the messages may run other handlers, which can remove the player.
    if (m_roster.Contains(player))
        m_roster.MarkMessagesRead(*player);
    // The call goes through SortPlayers and not straight to the model, so the rows still hold
    // still under the pointer.
    if (NeedsResort())
        SortPlayers();
}

// Searches the rows of the model, so a player hidden by the filter is found too. One call handles
// just the first player with messages; the result tells whether there was one.
bool PlayerListWindow::openFirstPendingMessages() {
    for (int row = 0; row < m_model.rowCount(); ++row) {
        Player* player = m_model.PlayerAt(row);
        if (player->pendingMessages.empty())
            continue;
        openPendingMessages(player);
        // Handlers may have removed the player or moved the rows, so the loop's row number is no
        // longer used. The roster is asked before the pointer is followed, and the row is looked
        // up anew.
        if (m_roster.Contains(player))
            m_model.SetRowImage(m_model.RowOf(*player), 0);
        return true;
    }
    return false;
}

void PlayerListWindow::confirmReset(const std::string& account) {
    const QString question = tr("Do you really want to reset the attributes of \"%1\" ?").arg(TextFromWire(account));
    if (m_services.AskOkCancel(this, tr("Question"), question))
        SendToGameConfirmed(m_game, m_services, this, TO_GAME_RESET_ATTRIBUTES, account, tr("request"));
}

// Addresses one player even when more are selected: with three rows selected, Disconnect goes out
// for the topmost. Without a player, payload is not called.
void PlayerListWindow::sendForSelected(int id, std::string (*payload)(const Player&)) {
    const Player* player = selectedPlayer();
    if (player != nullptr)
        SendToGameConfirmed(m_game, m_services, this, id, payload(*player), tr("request"));
}

void PlayerListWindow::writeTo(const std::vector<const Player*>& players, const QString& label) {
    if (players.empty())
        return;
    // The recipients are passed on as numbers and not as pointers, so a message being written does
    // not depend on the records of its players.
    std::vector<int> ids;
    for (const Player* player : players)
        ids.push_back(player->id);
    emit writerRequested(MakeRecipients(ids), label);
}

void PlayerListWindow::writeToSelection() {
    const std::vector<const Player*> players = PlayersOfRows(m_model, selectedRows());
    if (players.empty())
        return;
    // One recipient is named by nickname, several share a general label. The list is known not to
    // be empty here, so front is valid.
    writeTo(players, players.size() > 1 ? tr("to selected") : TextFromWire(players.front()->nickname));
}

void PlayerListWindow::writeToAll() {
    // Lists every row number of the model, for example 0, 1 and 2 for three rows. Players hidden
    // by the filter are therefore written to as well.
    std::vector<int> rows(static_cast<std::size_t>(m_model.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    writeTo(PlayersOfRows(m_model, rows), tr("to all"));
}

void PlayerListWindow::onHistoryTriggered() {
    if (const Player* player = selectedPlayer())
        emit historyRequested(*player);
}

void PlayerListWindow::onResetTriggered() {
    // The account is copied: the box runs the message loop, and the record may go meanwhile.
    if (const Player* player = selectedPlayer())
        confirmReset(std::string(player->account));
}

void PlayerListWindow::onWarpTriggered() {
    if (Player* player = selectedPlayer())
        emit warpRequested(*player);
}

void PlayerListWindow::onUpdateLevelTriggered() {
    if (const Player* player = selectedPlayer())
        UpdateLevelConfirmed(m_game, m_services, this, player->level);
}

void PlayerListWindow::onAdminMessageTriggered() {
    if (Player* player = selectedPlayer())
        emit adminMessageRequested(*player);
}

bool PlayerListWindow::blinkRunning() const {
    return m_blinkTimer->isActive();
}

void PlayerListWindow::onBlinkTimeout() {
    m_blink = !m_blink;
    // A hidden list needs no repainting, but the phase and the tray image go on, since the tray
    // can still be seen.
    if (isVisible())
        m_model.ShowBlink(m_blink);
    const bool waiting = m_roster.AnyMessagesWaiting();
    // The tray image is 1 only in the lit phase with a message waiting. While one waits, the ticks
    // give 1, 0, 1, 0; at the first tick after the last one is read, the value is 0 in either
    // phase and the branch below stops the timer.
    const int trayImage = waiting && m_blink ? 1 : 0;
    m_session.setTrayImage(trayImage);
    // An idle client wakes for nothing: with no message waiting and nothing lit, the
    // blink rests until the next message comes.
    if (!waiting && trayImage == 0) {
        // The rows are set to the unlit phase here even when the window is hidden. With m_blink
        // back at false, the first tick after a restart is a lit one.
        m_model.ShowBlink(false);
        m_blinkTimer->stop();
        m_blink = false;
    }
}

void PlayerListWindow::onCloseClicked() {
    hide();
}

void PlayerListWindow::onAdminMessageToAllClicked() {
    // The enabled state of the button follows the model's rows, while this asks the roster itself.
    if (m_roster.Count() > 0)
        emit adminMessageToAllRequested();
}

void PlayerListWindow::onStatusActivated() {
    ConfirmSent(m_services, this, sendOwnStatus(), TargetServer::Game, tr("status"));
}

void PlayerListWindow::onHeaderClicked(int column) {
    // Sorted before saving, so that the stored layout has the newly chosen column.
    m_model.sort(column);
    saveLayout();
}

void PlayerListWindow::onListEnterPressed() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    const int row = rows.front();
    Player* player = m_model.PlayerAt(row);
    if (player != nullptr && !player->pendingMessages.empty()) {
        // The image is reset before the messages open, while the row number is still good;
        // handlers run by the call may move or remove rows.
        m_model.SetRowImage(row, 0);
        openPendingMessages(player);
    } else {
        writeToSelection();
    }
}

void PlayerListWindow::onRowDoubleClicked(const QModelIndex& index) {
    Player* player = playerOfViewIndex(index);
    if (player == nullptr)
        return;
    // The index belongs to the view, and so does its selection model, so no translation is needed
    // here. A double click with Ctrl held may have deselected the row; selecting it again makes it
    // count for writeToSelection, which writes to all selected players.
    m_playerView->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (player->pendingMessages.empty()) {
        writeToSelection();
        return;
    }
    openPendingMessages(player);
    // The row is looked up after the call, because the player may have left or moved while the
    // messages were shown.
    if (m_roster.Contains(player))
        m_model.SetRowImage(m_model.RowOf(*player), 0);
}

void PlayerListWindow::onContextMenuRequested(const QPoint& position) {
    if (m_playerView->indexAt(position).isValid())
        m_playerMenu->popup(m_playerView->viewport()->mapToGlobal(position));
}

// Shared by eventFilter and keyPressEvent; true means the key was taken. Delete works from any
// control whose keys the filter passes here, the buttons included, and sends the disconnect for
// the selected player without asking.
bool PlayerListWindow::handleWindowKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Delete:
        sendForSelected(TO_GAME_DISCONNECT_PLAYER, IdOf);
        return true;
    default:
        return false;
    }
}

void PlayerListWindow::updateAllPlayersButtons() {
    const bool anyPlayer = m_model.rowCount() > 0;
    m_adminMessageToAllButton->setEnabled(anyPlayer);
    m_privateMessageToAllButton->setEnabled(anyPlayer);
}

bool PlayerListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_playerView->viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip:
            return showRowToolTip(event);
        case QEvent::Enter:
            m_pointerOverList = true;
            break;
        case QEvent::Leave:
            // Cleared before the call, because holdsStill would otherwise still count the pointer
            // and the waiting sort would not happen.
            m_pointerOverList = false;
            onHoldEnded();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_holdTimer->start();
            break;
        default:
            break;
        }
    }
    // Any key in the list counts as work on it, arrow keys included. The hold starts before the
    // key is acted on, so the rows keep their places meanwhile.
    if (watched == m_playerView && event->type() == QEvent::KeyPress)
        m_holdTimer->start();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The filter box is dealt with completely in this branch, so its keys do not reach
    // handleWindowKey from here. Down and similar keys are offered to the list first.
    if (watched == m_filterBox) {
        if (MoveFromFilterIntoList(*key, *m_playerView))
            return true;
        // The box edits with Delete: nobody is disconnected for a typo. Escape empties a
        // filled box; an empty box passes it on to the window, which hides.
        if (key->key() == Qt::Key_Escape && !m_filterBox->text().isEmpty()) {
            m_filterBox->clear();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (handleWindowKey(key))
        return true;
    // Taken before the view sees it, since the view's own copy puts only the text of the current
    // cell on the clipboard.
    if (watched == m_playerView && key->matches(QKeySequence::Copy)) {
        copySelected(CopiedField::Nickname);
        return true;
    }
    if (watched == m_playerView && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        onListEnterPressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Receives keys that the focused control left unused, such as Escape from an empty filter box.
void PlayerListWindow::keyPressEvent(QKeyEvent* event) {
    if (!handleWindowKey(event))
        QWidget::keyPressEvent(event);
}

void PlayerListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous())
        return;
    if (NeedsResort())
        SortPlayers();
    // The status follows the window; with no session to tell, the next login sends it.
    if (m_settings.AttachAway) {
        // The session's status is changed first, because sendOwnStatus takes no argument and sends
        // what the session holds.
        SetAway(false);
        // The result is dropped on purpose: merely opening the window should not bring up a
        // message about a failed send.
        static_cast<void>(sendOwnStatus());
    }
    updateAllPlayersButtons();
}

void PlayerListWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // If the flag stayed set while hidden, the list would still hold its rows when shown again,
    // with no pointer over it.
    m_pointerOverList = false;
    saveLayout();
    // Minimising arrives as a spontaneous event and leaves the status alone. The layout has been
    // saved by then in either case.
    if (event->spontaneous() || !m_settings.AttachAway)
        return;
    SetAway(true);
    static_cast<void>(sendOwnStatus());
}
