/*
 * Shows the rows of a TransferList as a table with a progress bar and a Cancel button per
 * transfer, visible only while the model has rows. The model's signals drive it: inserted rows get
 * buttons, and changed data refreshes their state and names. A click or the Delete key only emits
 * cancelClicked with the transfer's id, leaving the cancelling to the receiver. In the other
 * direction the panel tells the model to hold ended rows while the pointer is over it.
 */
#include "ui/files/TransfersPanel.h"

#include "core/TransferList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// The bytes done of the total as a bar, with the text the model gives on it; an
// ended transfer's row says only how it ended, greyed as the rest of its row.
class ProgressDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(TransferList::FinishedRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const qint64 total = index.data(TransferList::TotalRole).toLongLong();
        const qint64 done = index.data(TransferList::DoneRole).toLongLong();
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(1, 1, -1, -1);
        // Qt 6 styles read the bar's direction from this flag and would draw it upright without
        // it.
        bar.state = option.state | QStyle::State_Horizontal;
        bar.minimum = 0;
        bar.maximum = 1000;
        // The bar takes int values, which large byte counts would overflow, so progress is scaled
        // to thousandths in 64 bits: 3,000,000,000 of 4,000,000,000 gives 750. A done count above
        // the total stops at 1000, and an unknown or zero total gives 0 instead of a division by
        // zero.
        bar.progress = total > 0 ? static_cast<int>(std::min<qint64>(done, total) * 1000 / total) : 0;
        bar.text = index.data().toString();
        bar.textVisible = true;
        bar.textAlignment = Qt::AlignCenter;
        bar.palette = option.palette;
        bar.fontMetrics = option.fontMetrics;
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
    }
};

} // namespace

TransfersPanel::TransfersPanel(TransferList& transfers, QWidget* parent) : QTreeView(parent), m_transfers(transfers) {
    setObjectName(QStringLiteral("transfersPanel"));
    setModel(&transfers);
    setAccessibleName(tr("Transfers"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegateForColumn(TransferList::ProgressColumn, new ProgressDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(TransferList::NameColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(TransferList::ProgressColumn, QHeaderView::Interactive);
    // Wide enough for a long progress text plus some margin, measured in the panel's font; the
    // user can still drag it.
    header()->resizeSection(TransferList::ProgressColumn,
                            fontMetrics().horizontalAdvance(QStringLiteral("999.9 MB of 999.9 MB")) + 24);
    for (int column : {TransferList::RateColumn, TransferList::TimeLeftColumn, TransferList::CancelColumn})
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    connect(&transfers, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { addButtons(first, last); });
    connect(&transfers, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                updateButtons(topLeft.row(), bottomRight.row());
            });
    connect(&transfers, &QAbstractItemModel::rowsInserted, this, &TransfersPanel::showWhileBusy);
    connect(&transfers, &QAbstractItemModel::rowsRemoved, this, &TransfersPanel::showWhileBusy);
    connect(&transfers, &QAbstractItemModel::modelReset, this, &TransfersPanel::showWhileBusy);
    // Rows already in the model send no rowsInserted to this new panel, so they get their buttons
    // here. An empty model gives the range 0 to -1, which the loops skip.
    addButtons(0, transfers.rowCount() - 1);
    showWhileBusy();
}

void TransfersPanel::addButtons(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const QModelIndex at = m_transfers.index(row, TransferList::CancelColumn);
        // By its id: the rows above it may go while it waits.
        const int id = at.data(TransferList::IdRole).toInt();
        auto* button = new QPushButton(tr("Cancel"));
        // Inside a dialog an auto-default button could be pressed by Enter.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { emit cancelClicked(id); });
        // The view takes ownership of the button, which is why it is created without a parent.
        setIndexWidget(at, button);
    }
    // Gives the new buttons their enabled state and accessible name, since a row may be inserted
    // already finished.
    updateButtons(first, last);
}

// An ended transfer cannot be cancelled again; its disabled button tells a screen reader how it ended.
void TransfersPanel::updateButtons(int first, int last) {
    for (int row = first; row <= last; ++row) {
        QPushButton* button = cancelButton(row);
        if (button == nullptr)
            continue;
        const QModelIndex name = m_transfers.index(row, TransferList::NameColumn);
        const QString description = name.data(Qt::AccessibleTextRole).toString();
        const bool finished = name.data(TransferList::FinishedRole).toBool();
        button->setEnabled(!finished);
        button->setAccessibleName(finished ? description : tr("Cancel: %1").arg(description));
    }
}

QPushButton* TransfersPanel::cancelButton(int row) const {
    return qobject_cast<QPushButton*>(indexWidget(m_transfers.index(row, TransferList::CancelColumn)));
}

// Hiding a visible panel runs hideEvent at once, so after the last row goes, setFinishedRowsHeld
// is called while the model is still emitting rowsRemoved; the model has to bear that.
void TransfersPanel::showWhileBusy() {
    setVisible(m_transfers.rowCount() > 0);
}

// While the pointer is on the rows, none of them moves: ended rows wait for it to leave.
void TransfersPanel::enterEvent(QEnterEvent* event) {
    m_transfers.setFinishedRowsHeld(true);
    QTreeView::enterEvent(event);
}

void TransfersPanel::leaveEvent(QEvent* event) {
    m_transfers.setFinishedRowsHeld(false);
    QTreeView::leaveEvent(event);
}

// Releases the hold here too, so that it cannot outlast the panel's being shown when no leave
// event comes first.
void TransfersPanel::hideEvent(QHideEvent* event) {
    m_transfers.setFinishedRowsHeld(false);
    QTreeView::hideEvent(event);
}

// Delete without modifiers acts as the row's Cancel button. On an ended transfer the key is still
// consumed but emits nothing. The current index may be in any column, so the model must answer
// IdRole and FinishedRole in each of them.
void TransfersPanel::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && current.isValid()) {
        if (!current.data(TransferList::FinishedRole).toBool())
            emit cancelClicked(current.data(TransferList::IdRole).toInt());
        return;
    }
    QTreeView::keyPressEvent(event);
}
