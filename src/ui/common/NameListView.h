#pragma once

// The list of the classes and weapons windows: names only, in columns, read-only,
// one row selectable, the selection visible while a button has the focus.

#include <QListView>
#include <optional>
#include <string>

class NameListModel;

class NameListView final : public QListView {
    Q_OBJECT

public:
    explicit NameListView(NameListModel& model, QWidget* parent = nullptr);

    // The caption of the first selected row, or none.
    std::optional<std::string> firstSelectedName() const;

signals:
    // A double-click on the list's area, rows or empty space alike; the first click of
    // the two has selected the row under the pointer, if any.
    void doubleClickedAnywhere();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const NameListModel& m_model;
};
