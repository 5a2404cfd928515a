#pragma once

// The history window: one account's private-message history as formatted text,
// newest entry first, which the user can save as RTF or plain text. There is one
// for the whole run.

#include "core/RtfWriter.h"

#include <QString>
#include <QWidget>
#include <vector>

class Player;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class UiServices;
struct ClientSettings;

class HistoryViewer final : public QWidget {
    Q_OBJECT

public:
    HistoryViewer(const ClientSettings& settings, UiServices& services, const QString& programFolder,
                  QWidget* parent = nullptr);

    void showHistory(const Player& player);
    // RTF for a name ending in ".rtf" (any case), plain text for any other; false after an error box.
    bool saveToFile(const QString& path);

    // Marks every hit of the search box's text in the whole history and goes to the first.
    void findText(const QString& text);
    // F3: the hit after the cursor, round to the first after the last.
    void findNext();

    const std::vector<RichLine>& shownLines() const { return m_lines; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    // "No match" beside the search line when the text is nowhere in the history.
    QLabel* searchResult() const { return m_searchResult; }
    QPushButton* openFolderButton() const { return m_openFolderButton; }
    QTextEdit* historyView() const { return m_historyView; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSaveClicked();
    void onOpenFolderClicked();
    void appendLine(const RichLine& line);

    const ClientSettings& m_settings;
    UiServices& m_services;
    const QString m_programFolder;
    QTextEdit* m_historyView;
    QLineEdit* m_searchEdit;
    QLabel* m_searchResult;
    QPushButton* m_openFolderButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    std::vector<RichLine> m_lines;
};
