#include "ui/accounts/AccountsListWindow.h"

#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/ToGameIds.h"
#include "ui/common/FilterSwitch.h"
#include "ui/common/GameSends.h"
#include "ui/common/KeyboardConventions.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kWidth = 602;
constexpr int kHeight = 378;
constexpr int kPanelHeight = 49;
constexpr int kImageSize = 16;

QString RequestWord() { return QCoreApplication::translate("AccountsListWindow", "request"); }

// A card with a head on it: a stored account, online or not.
QIcon DrawAccountImage() {
    QPixmap pixmap(kImageSize, kImageSize);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 64, 128), 1));
    painter.setBrush(QColor(200, 224, 255));
    // The half-pixel offsets put a one-pixel line on pixel centres, which keeps it sharp under
    // antialiasing. Here the left edge at 0.5 covers pixel 0 and the right edge at 0.5 + 15 = 15.5
    // covers pixel 15, so the card uses the full 16 pixels of width.
    painter.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
    painter.setBrush(QColor(0, 96, 192));
    painter.drawEllipse(QRectF(2.5, 4.5, 4, 4));
    painter.drawRect(QRectF(2.5, 9.5, 4, 2));
    painter.drawLine(QPointF(8.5, 6.5), QPointF(13.5, 6.5));
    painter.drawLine(QPointF(8.5, 9.5), QPointF(12.5, 9.5));
    return QIcon(pixmap);
}

// Every row shows the same image, so the model stays free of pictures.
class AccountImageDelegate final : public QStyledItemDelegate {
public:
    explicit AccountImageDelegate(const QIcon& image, QObject* parent) : QStyledItemDelegate(parent), m_image(image) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // A reference, not a copy: the icon must stay alive for as long as rows are measured or
    // painted. The window passes its own m_accountImage, which is drawn before the constructor
    // body makes the delegate.
    const QIcon& m_image;
};

// The base call comes first because it fills the option from the model and could overwrite the
// icon. The style leaves room for an icon and draws it only if HasDecoration is set. Both painting
// and size hints pass through here, so the row's measure matches its look.
void AccountImageDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = m_image;
    option->decorationSize = QSize(kImageSize, kImageSize);
}

} // namespace

AccountsListWindow::AccountsListWindow(GameSender& sender, UiServices& services, QWidget* parent)
    : QWidget(parent), m_sender(sender), m_services(services), m_accountImage(DrawAccountImage()) {
    setWindowTitle(tr("DB Accounts List"));

    m_accountView = new QListView(this);
    m_accountView->setAccessibleName(tr("Accounts"));
    m_filterSwitch = std::make_unique<FilterSwitch>(*m_accountView, m_model, m_filter);
    m_accountView->setItemDelegate(new AccountImageDelegate(m_accountImage, m_accountView));
    // List style: the names run down in columns that wrap to the right.
    m_accountView->setViewMode(QListView::ListMode);
    m_accountView->setFlow(QListView::TopToBottom);
    m_accountView->setWrapping(true);
    m_accountView->setResizeMode(QListView::Adjust);
    // A long list is laid out in batches between the event loop's passes: the first names
    // show at once instead of after every row has been measured.
    m_accountView->setLayoutMode(QListView::Batched);
    m_accountView->setIconSize(QSize(kImageSize, kImageSize));
    m_accountView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_accountView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_accountView->setContextMenuPolicy(Qt::CustomContextMenu);
    KeepSelectionVisible(*m_accountView);
    m_accountView->installEventFilter(this);
    connect(m_accountView, &QListView::doubleClicked, this, &AccountsListWindow::requestAttributes);
    connect(m_accountView, &QListView::customContextMenuRequested, this, &AccountsListWindow::onContextMenuRequested);
    // Keeps the button right however the selection moves, by mouse, by key or by a new answer.
    connect(m_accountView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AccountsListWindow::updateDeleteButton);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &AccountsListWindow::updateDeleteButton);

    m_filterBox = new QLineEdit(this);
    m_filterBox->setAccessibleName(tr("Filter accounts"));
    m_filterBox->setAccessibleDescription(
        tr("Shows only the accounts whose name contains the text; Down moves into the list"));
    m_filterBox->setPlaceholderText(tr("Filter"));
    m_filterBox->setClearButtonEnabled(true);
    m_filterBox->installEventFilter(this);
    m_countLabel = new QLabel(this);
    m_countLabel->setTextFormat(Qt::PlainText);
    connect(m_filterBox, &QLineEdit::textChanged, this, &AccountsListWindow::onFilterEdited);
    // While it filters, the proxy's reset follows the names' with what it shows.
    for (const QAbstractItemModel* rows : std::initializer_list<const QAbstractItemModel*>{&m_model, &m_filter})
        connect(rows, &QAbstractItemModel::modelReset, this, &AccountsListWindow::updateCount);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(8, 6, 8, 6);
    filterRow->addWidget(m_filterBox, 1);
    filterRow->addWidget(m_countLabel);

    auto* panel = new QWidget(this);
    panel->setMinimumHeight(kPanelHeight);
    m_getListButton = new QPushButton(tr("&Get Accounts List"), panel);
    m_addButton = new QPushButton(tr("&Add"), panel);
    m_deleteButton = new QPushButton(tr("&Delete"), panel);
    m_closeButton = new QPushButton(tr("&Close"), panel);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addWidget(m_getListButton);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    connect(m_getListButton, &QPushButton::clicked, this, &AccountsListWindow::accountsQueryRequested);
    connect(m_addButton, &QPushButton::clicked, this, &AccountsListWindow::newAccountRequested);
    connect(m_deleteButton, &QPushButton::clicked, this, &AccountsListWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    // A window, not a dialog, but Escape closes it as "&Close" does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(filterRow);
    layout->addWidget(m_accountView, 1);
    layout->addWidget(panel);

    m_accountMenu = new QMenu(this);
    const auto add = [this](const char* caption, auto handler) {
        QAction* action = m_accountMenu->addAction(tr(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_editAccountAction = add(QT_TR_NOOP("&Edit Account"), [this] { sendForSelected(TO_GAME_GET_ACCOUNT); });
    m_accountMenu->setDefaultAction(m_editAccountAction);
    m_accountMenu->addSeparator();
    m_editAttributesAction = add(QT_TR_NOOP("Edit &Attributes"), [this] { requestAttributes(); });
    m_editRightsAction = add(QT_TR_NOOP("Edit &Rights"), [this] { sendForSelected(TO_GAME_GET_RIGHTS); });
    m_editCommentsAction = add(QT_TR_NOOP("Edit &Comments"), [this] { sendForSelected(TO_GAME_GET_COMMENTS); });
    m_editBanAction = add(QT_TR_NOOP("Edit &Ban"), [this] { sendForSelected(TO_GAME_GET_BAN); });
    m_resetAction = add(QT_TR_NOOP("Re&set"), [this] { onResetTriggered(); });
    m_journalAction = add(QT_TR_NOOP("&Journal for this account"), [this] {
        if (const std::optional<std::string> account = selectedAccount())
            emit journalRequested(TextFromWire(*account));
    });

    updateDeleteButton();
    updateCount();
    resize(kWidth, kHeight);
}

// Defined here because deleting m_filterSwitch needs the complete FilterSwitch, which the header
// only declares.
AccountsListWindow::~AccountsListWindow() = default;

void AccountsListWindow::showAccountList(std::vector<std::string> names) {
    m_model.SetAccountNames(std::move(names));
}

std::optional<std::string> AccountsListWindow::selectedAccount() const {
    QModelIndexList rows = m_accountView->selectionModel()->selectedIndexes();
    // What the keyboard shows as chosen: the current row, when nothing is selected.
    if (rows.isEmpty() && m_accountView->currentIndex().isValid())
        rows.append(m_accountView->currentIndex());
    if (rows.isEmpty())
        return std::nullopt;
    const auto first = std::min_element(rows.begin(), rows.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return m_model.accountNames().at(static_cast<std::size_t>(m_filterSwitch->toSource(*first).row()));
}

void AccountsListWindow::updateCount() {
    m_countLabel->setText(m_filter.CountText());
}

void AccountsListWindow::onFilterEdited(const QString& text) {
    const std::optional<std::string> chosen = selectedAccount();
    m_filterSwitch->filterBy(text, [this](const QString& typed) { m_filter.setFilterText(typed); });
    // The view hands the selection of a hidden row on to its neighbour; Delete must
    // never act on a name the user did not pick.
    if (selectedAccount() != chosen)
        m_accountView->clearSelection();
    // Then the first of the names left, which Delete asks about by name before it goes.
    SelectFirstRowIfNone(*m_accountView);
    updateCount();
}

// Reads the current state instead of signal arguments, which lets signals with different arguments
// share it. The menu entries are not disabled; their handlers check for a selection.
void AccountsListWindow::updateDeleteButton() {
    m_deleteButton->setEnabled(m_accountView->selectionModel()->hasSelection());
}

void AccountsListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateDeleteButton();
}

bool AccountsListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Escape in a filled filter box empties it, before the window's shortcut can take it;
    // only an empty box lets it close the window.
    const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched == m_filterBox && keyEvent && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !m_filterBox->text().isEmpty()) {
        if (event->type() == QEvent::KeyPress)
            m_filterBox->clear();
        event->accept();
        return true;
    }
    if (watched == m_filterBox && event->type() == QEvent::KeyPress &&
        MoveFromFilterIntoList(*static_cast<QKeyEvent*>(event), *m_accountView))
        return true;
    if (watched == m_accountView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            requestAttributes();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccountsListWindow::sendForSelected(int id) {
    const std::optional<std::string> account = selectedAccount();
    if (account)
        SendToGameConfirmed(m_sender, m_services, this, id, *account, RequestWord());
}

void AccountsListWindow::onDeleteClicked() {
    const std::optional<std::string> account = selectedAccount();
    if (!account)
        return;
    const QString question = tr("Do you really want to delete the account \"%1\" ?").arg(TextFromWire(*account));
    if (m_services.AskOkCancel(this, tr("Question"), question))
        SendToGameConfirmed(m_sender, m_services, this, TO_GAME_DELETE_ACCOUNT, *account, RequestWord());
}

void AccountsListWindow::requestAttributes() {
    const std::optional<std::string> account = selectedAccount();
    if (account)
        SendToGameConfirmed(m_sender, m_services, this, TO_GAME_GET_ACCOUNT_ATTRIBUTES,
                            EncodeAccountAttributesRequest(*account), RequestWord());
}

void AccountsListWindow::onResetTriggered() {
    const std::optional<std::string> account = selectedAccount();
    if (account)
        emit resetRequested(*account);
}

// The position is relative to the viewport, not to the view with its frame. popup() returns at
// once and the choice arrives through the action's triggered signal. The menu also opens over
// empty space, where its entries do nothing if no name is selected.
void AccountsListWindow::onContextMenuRequested(const QPoint& position) {
    m_accountMenu->popup(m_accountView->viewport()->mapToGlobal(position));
}
