/*
 * A widget holds its table model by value, beside pointers to a table and a summary label. The two
 * texts and their titles enter together through showDifference; the model keeps the rows, titles
 * and base colour, and the accessors let others read the result.
 */
#pragma once

// Two texts side by side, line against line, each row marked by what happened to it:
// "-" went, "+" came, "~" changed. The marks say it without the colours, which come
// from the palette.

#include "core/TextDifference.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

class QLabel;
class QTableView;

class DifferenceModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // ColumnCount stands last so that its value, 4, is the number of columns before it; a new
    // column goes above it.
    enum Column { LeftLine, LeftText, RightLine, RightText, ColumnCount };

    explicit DifferenceModel(QObject* parent = nullptr);
    void setRows(std::vector<DifferenceRow> rows);
    // A reference to the model's own vector: don't hold it, or its elements, across a setRows.
    const std::vector<DifferenceRow>& rows() const { return m_rows; }
    void setTitles(const QString& left, const QString& right);
    void setBase(const QColor& base) { m_base = base; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<DifferenceRow> m_rows;
    QString m_leftTitle;
    QString m_rightTitle;
    // An invalid colour until setBase is called.
    QColor m_base;
};

class DifferenceView final : public QWidget {
    Q_OBJECT

public:
    explicit DifferenceView(QWidget* parent = nullptr);

    void showDifference(const QString& left, const QString& right, const QString& leftTitle,
                        const QString& rightTitle);

    const DifferenceModel& model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QLabel* summaryLabel() const { return m_summary; }

private:
    // As a member it is destroyed before the QWidget base deletes child widgets; Qt's views cope
    // with a model that goes first.
    DifferenceModel m_model;
    QTableView* m_table;
    QLabel* m_summary;
};
