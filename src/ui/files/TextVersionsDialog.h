#pragma once

// The versions of the text the editor shows, as the journal kept each send: who sent it
// and when. One version chosen is set against the text being edited, two against each
// other; "Restore this version" hands one back to the editor, which sends nothing.

#include "core/JournalEntry.h"

#include <QDialog>
#include <vector>

class DifferenceView;
class QListWidget;
class QPushButton;

class TextVersionsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TextVersionsDialog(QWidget* parent = nullptr);

    // versions: newest first; edited: the editor's text now.
    void showVersions(std::vector<JournalEntry> versions, const QString& edited);
    // Rows of the list: 0 is the text being edited, 1.. the versions newest first.
    void choose(const std::vector<int>& rows);

    QListWidget* versionList() const { return m_list; }
    DifferenceView* differenceView() const { return m_difference; }
    QPushButton* restoreButton() const { return m_restoreButton; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void restoreRequested(const QString& text);

private:
    void onSelectionChanged();
    QString textOfRow(int row) const;
    QString titleOfRow(int row) const;

    std::vector<JournalEntry> m_versions;
    QString m_edited;
    QListWidget* m_list;
    DifferenceView* m_difference;
    QPushButton* m_restoreButton;
    QPushButton* m_closeButton;
};
