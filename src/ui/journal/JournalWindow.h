#pragma once

// The journal of staff actions: a table over the journal's model, newest first, with
// filters for server, kind, target, text and a date range, the count of what is shown,
// each row's details, and the shown rows exported to CSV.

#include "core/JournalModel.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class JournalDetailsDialog;
class JournalReverter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QThread;
class QTimer;
class UiServices;

class JournalWindow final : public QWidget {
    Q_OBJECT

public:
    JournalWindow(JournalOpener opener, UiServices& services, QWidget* parent = nullptr);
    ~JournalWindow() override;

    // "Journal for this account": the window with its target filter set to the name.
    void showForTarget(const QString& target);
    // The way back for the rows of one session whose before is known; a row of a server
    // no session has open cannot be reverted until it is open again. None, no "Revert…".
    void addReverter(JournalReverter* reverter);
    // Rows were written; those the filter lets through appear at the top.
    void reload();
    // The filters as the boxes say now (they apply by themselves shortly after typing).
    void applyFilters();
    // Enter or a double-click.
    void showDetails(int row);
    // "Export…": asks for a file, then writes on a thread of its own.
    void exportRows();
    bool isExporting() const { return m_exportThread != nullptr; }

    JournalFilter filterFromBoxes() const;
    JournalModel& model() { return m_model; }
    QTableView* table() const { return m_table; }
    QLineEdit* serverBox() const { return m_serverBox; }
    QComboBox* kindBox() const { return m_kindBox; }
    QLineEdit* targetBox() const { return m_targetBox; }
    QLineEdit* textBox() const { return m_textBox; }
    QCheckBox* fromCheck() const { return m_fromCheck; }
    QDateEdit* fromDate() const { return m_fromDate; }
    QCheckBox* toCheck() const { return m_toCheck; }
    QDateEdit* toDate() const { return m_toDate; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* detailsButton() const { return m_detailsButton; }
    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    JournalDetailsDialog* detailsDialog() const { return m_details; }

signals:
    void exportFinished(bool written, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Rows written while the window was hidden are there when it shows.
    void showEvent(QShowEvent* event) override;

private:
    void updateCount();
    void onExportDone(bool written, const QString& path, qint64 rows, const QString& error);
    JournalReverter* reverterFor(const JournalEntry& entry) const;
    void revert(const JournalEntry& entry);

    JournalOpener m_opener;
    UiServices& m_services;
    JournalModel m_model;
    QTableView* m_table;
    QLineEdit* m_serverBox;
    QComboBox* m_kindBox;
    QLineEdit* m_targetBox;
    QLineEdit* m_textBox;
    QCheckBox* m_fromCheck;
    QDateEdit* m_fromDate;
    QCheckBox* m_toCheck;
    QDateEdit* m_toDate;
    QLabel* m_countLabel;
    QLabel* m_statusLabel;
    QPushButton* m_detailsButton;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
    QTimer* m_filterDelay;
    JournalDetailsDialog* m_details;
    QThread* m_exportThread = nullptr;
    std::vector<QPointer<JournalReverter>> m_reverters;
};
