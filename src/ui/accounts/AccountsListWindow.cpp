#include "ui/accounts/AccountsListWindow.h"

#include "core/AccountForm.h"
#include "core/WireText.h"
#include "protocol/AccountEditorMessages.h"
#include "protocol/AccountRecord.h"
#include "protocol/ToGameIds.h"
#include "ui/accounts/AccountEditor.h"
#include "ui/accounts/AccountsQueryDialog.h"
#include "ui/common/AppContext.h"
#include "ui/common/GameSends.h"
#include "ui/common/SelectionColours.h"
#include "ui/common/UiServices.h"
#include "ui/players/PlayerListWindow.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kClientWidth = 602;
constexpr int kClientHeight = 378;
constexpr int kPanelHeight = 49;
constexpr int kImageSize = 16;

const QString kRequest = QStringLiteral("request");

// A card with a head on it: a stored account, online or not.
QIcon DrawAccountImage() {
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 64, 128), 1));
    painter.setBrush(QColor(200, 224, 255));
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
    const QIcon& m_image;
};

void AccountImageDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = m_image;
    option->decorationSize = QSize(kImageSize, kImageSize);
}

} // namespace

AccountsListWindow::AccountsListWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("DB Accounts List"));
    AccountImage = DrawAccountImage();

    ListView1 = new QListView(this);
    ListView1->setModel(&m_model);
    ListView1->setItemDelegate(new AccountImageDelegate(AccountImage, ListView1));
    // List style: the names run down in columns that wrap to the right.
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setFlow(QListView::TopToBottom);
    ListView1->setWrapping(true);
    ListView1->setResizeMode(QListView::Adjust);
    // A long list is laid out in batches between the event loop's passes: the first names
    // show at once instead of after every row has been measured.
    ListView1->setLayoutMode(QListView::Batched);
    ListView1->setIconSize(QSize(kImageSize, kImageSize));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    KeepSelectionVisible(*ListView1);
    ListView1->installEventFilter(this);
    ListView1->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    connect(ListView1, &QListView::doubleClicked, this, &AccountsListWindow::EditAttributes1Click);
    connect(ListView1, &QListView::customContextMenuRequested, this, &AccountsListWindow::ListView1ContextPopup);
    // Keeps the button right however the selection moves, by mouse, by key or by a new answer.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AccountsListWindow::UpdateDeleteButton);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &AccountsListWindow::UpdateDeleteButton);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
    Button5 = new QPushButton(QStringLiteral("&Get Accounts List"), Panel1);
    Button5->setGeometry(8, 12, 120, 25);
    Button2 = new QPushButton(QStringLiteral("&Add"), Panel1);
    Button2->setGeometry(136, 12, 80, 25);
    Button3 = new QPushButton(QStringLiteral("&Delete"), Panel1);
    Button3->setGeometry(224, 12, 80, 25);
    Button1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    Button1->setGeometry(kClientWidth - 88, 12, 80, 25);
    connect(Button5, &QPushButton::clicked, this, &AccountsListWindow::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &AccountsListWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &AccountsListWindow::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &AccountsListWindow::Button1Click);

    PopupMenu1 = new QMenu(this);
    const auto add = [this](const char* caption, void (AccountsListWindow::*handler)()) {
        QAction* action = PopupMenu1->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    EditAccount1 = add("&Edit Account", &AccountsListWindow::EditAccount1Click);
    PopupMenu1->setDefaultAction(EditAccount1);
    PopupMenu1->addSeparator();
    EditAttributes1 = add("Edit &Attributes", &AccountsListWindow::EditAttributes1Click);
    EditRights1 = add("Edit &Rights", &AccountsListWindow::EditRights1Click);
    EditComments1 = add("Edit &Comments", &AccountsListWindow::EditComments1Click);
    Editban1 = add("Edit &Ban", &AccountsListWindow::Editban1Click);
    Reset1 = add("Re&set", &AccountsListWindow::Reset1Click);

    UpdateDeleteButton();
    resize(kClientWidth, kClientHeight);
}

void AccountsListWindow::showAccountList(std::vector<std::string> names) {
    m_model.SetAccountNames(std::move(names));
}

std::optional<std::string> AccountsListWindow::SelectedAccountItem() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return std::nullopt;
    const auto first = std::min_element(rows.begin(), rows.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return m_model.accountNames().at(static_cast<std::size_t>(first->row()));
}

void AccountsListWindow::UpdateDeleteButton() {
    Button3->setEnabled(ListView1->selectionModel()->hasSelection());
}

void AccountsListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateDeleteButton();
}

bool AccountsListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditAttributes1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccountsListWindow::SendForSelected(int id) {
    const std::optional<std::string> account = SelectedAccountItem();
    if (account)
        SendToGameConfirmed(m_context, this, id, *account, kRequest);
}

void AccountsListWindow::Button5Click() {
    if (m_context.getAccountsList == nullptr)
        return;
    m_context.getAccountsList->show();
    m_context.getAccountsList->raise();
    m_context.getAccountsList->activateWindow();
}

void AccountsListWindow::Button2Click() {
    if (m_context.editAccount == nullptr)
        return;
    m_context.editAccount->showAccount(std::make_unique<AccountRecord>(NewAccount()), true);
}

void AccountsListWindow::Button3Click() {
    const std::optional<std::string> account = SelectedAccountItem();
    if (!account)
        return;
    const QString question = QStringLiteral("Do you really want to delete the account \"") +
                             TextFromWire(*account) + QStringLiteral("\" ?");
    if (m_context.services.AskOkCancel(this, QStringLiteral("Question"), question))
        SendToGameConfirmed(m_context, this, TO_GAME_DELETE_ACCOUNT, *account, kRequest);
}

void AccountsListWindow::Button1Click() {
    hide();
}

void AccountsListWindow::EditAccount1Click() {
    SendForSelected(TO_GAME_GET_ACCOUNT);
}

void AccountsListWindow::EditAttributes1Click() {
    const std::optional<std::string> account = SelectedAccountItem();
    if (account)
        SendToGameConfirmed(m_context, this, TO_GAME_GET_ACCOUNT_ATTRIBUTES, EncodeAccountAttributesRequest(*account),
                            kRequest);
}

void AccountsListWindow::EditRights1Click() {
    SendForSelected(TO_GAME_GET_RIGHTS);
}

void AccountsListWindow::EditComments1Click() {
    SendForSelected(TO_GAME_GET_COMMENTS);
}

void AccountsListWindow::Editban1Click() {
    SendForSelected(TO_GAME_GET_BAN);
}

void AccountsListWindow::Reset1Click() {
    const std::optional<std::string> account = SelectedAccountItem();
    if (account && m_context.playerStats != nullptr)
        m_context.playerStats->confirmReset(*account);
}

void AccountsListWindow::ListView1ContextPopup(const QPoint& position) {
    PopupMenu1->popup(ListView1->viewport()->mapToGlobal(position));
}
