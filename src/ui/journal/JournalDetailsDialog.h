#pragma once

// One journal row in full: when, who, where, what and on what, and its before and after
// side by side.

#include "core/JournalEntry.h"

#include <QDialog>

class DifferenceView;
class QLabel;
class QPushButton;

class JournalDetailsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit JournalDetailsDialog(QWidget* parent = nullptr);

    void showEntry(const JournalEntry& entry);
    const JournalEntry& entry() const { return m_entry; }

    QLabel* factsLabel() const { return m_facts; }
    DifferenceView* differenceView() const { return m_difference; }
    QLabel* noDifferenceLabel() const { return m_noDifference; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* revertButton() const { return m_revertButton; }
    // Whether "Revert…" is offered for the row shown.
    void setRevertible(bool revertible);

signals:
    void revertRequested(const JournalEntry& entry);

private:
    JournalEntry m_entry;
    QLabel* m_facts;
    DifferenceView* m_difference;
    QLabel* m_noDifference;
    QPushButton* m_closeButton;
    QPushButton* m_revertButton;
};
