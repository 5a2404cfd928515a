/*
 * Compares two texts and shows them side by side in a read-only table with a summary line above.
 * showDifference has the rows computed, counts those that differ and hands them to the model; the
 * table then asks the model for text, colour and alignment cell by cell. The model colours nothing
 * until it has a base colour, which the view sets when it is built.
 */
#include "ui/common/DifferenceView.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A light wash of a hue over the palette's base keeps the palette's text readable on it.
QColor Wash(const QColor& base, const QColor& hue, double share) {
    // A share of 0 gives the base and 1 the hue. From 255 towards 40 with a share of 0.2 the
    // result is 255 - 43 = 212.
    const auto mix = [share](int from, int to) { return static_cast<int>(from + (to - from) * share); };
    return QColor(mix(base.red(), hue.red()), mix(base.green(), hue.green()), mix(base.blue(), hue.blue()));
}

// The mark repeats in text what the background says in colour, so the kind of change can also be
// read without seeing colours.
QString Mark(DifferenceRow::Change change) {
    switch (change) {
    case DifferenceRow::Change::Removed:
        return QStringLiteral("-");
    case DifferenceRow::Change::Added:
        return QStringLiteral("+");
    case DifferenceRow::Change::Changed:
        return QStringLiteral("~");
    case DifferenceRow::Change::Same:
        break;
    }
    return QStringLiteral(" ");
}

} // namespace

DifferenceModel::DifferenceModel(QObject* parent) : QAbstractTableModel(parent) {}

void DifferenceModel::setRows(std::vector<DifferenceRow> rows) {
    // The reset makes the table drop its old indexes and selection and ask for the row count
    // again. The rows may change only between the two calls.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void DifferenceModel::setTitles(const QString& left, const QString& right) {
    m_leftTitle = left;
    m_rightTitle = right;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// A table has no child rows, so a valid parent gets 0; only the root has the rows.
int DifferenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DifferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferenceModel::data(const QModelIndex& index, int role) const {
    // An index past the end gets an empty value instead of a read outside the vector.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    const DifferenceRow& row = m_rows[static_cast<std::size_t>(index.row())];
    // Only the background branch needs the side; the text is chosen by column.
    const bool left = index.column() == LeftLine || index.column() == LeftText;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case LeftLine:
            // A changed row whose left line is 12 shows "~ 12". A side without a line stays blank
            // and gets no mark either.
            return row.leftLine ? QStringLiteral("%1 %2").arg(Mark(row.change)).arg(*row.leftLine)
                                : QString();
        case RightLine:
            return row.rightLine ? QStringLiteral("%1 %2").arg(Mark(row.change)).arg(*row.rightLine)
                                 : QString();
        case LeftText:
            return row.left;
        case RightText:
            return row.right;
        default:
            return {};
        }
    }
    if (role == Qt::BackgroundRole && m_base.isValid()) {
        // A removed or added row has a line on one side only, and just that side is coloured; the
        // other keeps the table's own background.
        const bool present = left ? row.leftLine.has_value() : row.rightLine.has_value();
        switch (row.change) {
        case DifferenceRow::Change::Removed:
            return present ? Wash(m_base, QColor(230, 40, 40), 0.2) : QVariant();
        case DifferenceRow::Change::Added:
            return present ? Wash(m_base, QColor(40, 180, 40), 0.2) : QVariant();
        case DifferenceRow::Change::Changed:
            // Both sides of a changed row are coloured, whatever the presence test says.
            return Wash(m_base, QColor(240, 180, 0), 0.25);
        case DifferenceRow::Change::Same:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == LeftLine || index.column() == RightLine))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// The two line columns get an empty title; without this override Qt would number all the columns.
QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == LeftText)
        return m_leftTitle;
    if (section == RightText)
        return m_rightTitle;
    return QString();
}

// The model is a member and not a child of the table, which only refers to it. The order of the
// setup matters in two places: the font before the row height, and the model before the column
// modes.
DifferenceView::DifferenceView(QWidget* parent) : QWidget(parent) {
    m_model.setBase(palette().color(QPalette::Base));
    m_summary = new QLabel(this);
    m_summary->setTextFormat(Qt::PlainText);
    m_table = new QTableView(this);
    // Tab leaves the table for the next control; the arrows move between its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setModel(&m_model);
    m_table->setAccessibleName(tr("Difference"));
    m_table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    // Tab goes on to the next control, not the next cell.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is measured from the fixed-width font set above, plus 4 pixels. With the Fixed
    // mode each row has the same height, so long texts need no measuring row by row.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_table->font()).height() + 4);
    // Setting the mode of a single column needs that column to exist, so setModel has to come
    // first.
    m_table->horizontalHeader()->setSectionResizeMode(DifferenceModel::LeftLine,
                                                      QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(DifferenceModel::RightLine,
                                                      QHeaderView::ResizeToContents);
    // The two text columns share the width that the line columns leave.
    m_table->horizontalHeader()->setSectionResizeMode(DifferenceModel::LeftText, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(DifferenceModel::RightText, QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
}

void DifferenceView::showDifference(const QString& left, const QString& right, const QString& leftTitle,
                                    const QString& rightTitle) {
    std::vector<DifferenceRow> rows = SideBySideDifference(left, right);
    int changed = 0;
    // Counts rows, not lines of each text: a changed row holds a line of both texts but adds 1.
    // Same, Changed and Added rows together give 2. This must happen before the rows are moved
    // into the model.
    for (const DifferenceRow& row : rows)
        changed += row.change != DifferenceRow::Change::Same ? 1 : 0;
    m_model.setTitles(leftTitle, rightTitle);
    m_model.setRows(std::move(rows));
    // The number passed last fills %n and lets a translation choose its plural form.
    m_summary->setText(changed == 0 ? tr("The two texts are the same.")
                                    : tr("%n line(s) differ.", nullptr, changed));
}
