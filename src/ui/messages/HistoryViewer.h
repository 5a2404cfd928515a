#pragma once

// The history window: one account's private-message history as formatted text,
// newest entry first, which the user can save as RTF or plain text. There is one
// for the whole run. It shows 50 entries at a time, read from the end of the file; the
// search goes on into the older entries, a piece of the file per event-loop turn.

#include "core/HistoryTail.h"
#include "core/RtfWriter.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <string>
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
    // The server whose histories this window shows: the session's, kept where it lives;
    // without one, the server the settings name.
    void setServerName(const std::string* serverName);
    // RTF for a name ending in ".rtf" (any case), plain text for any other; false after an error box.
    bool saveToFile(const QString& path);

    // Marks every hit of the search box's text in the entries shown and goes to the first;
    // with none there, the search goes on into the older entries.
    void findText(const QString& text);
    // F3: the hit after the cursor; after the last one shown, the entries around the next
    // older hit in the file; after the oldest, the first hit of the newest entries again.
    void findNext();
    // The older entries are being searched.
    bool searching() const { return m_searching; }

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
    // From the start of the file's end again: the newest entries.
    void showNewestPage();
    // The page begins with first (when given) and goes on with the entries older than it.
    void showPage(std::optional<HistoryEntry> first);
    void markHits(const QString& text);
    void startOlderSearch();
    void searchOlderStep(unsigned generation);
    bool entryHasHit(const HistoryEntry& entry, const QString& text) const;

    const ClientSettings& m_settings;
    UiServices& m_services;
    const QString m_programFolder;
    const std::string& serverName() const;
    const std::string* m_serverName = nullptr;
    QTextEdit* m_historyView;
    QLineEdit* m_searchEdit;
    QLabel* m_searchResult;
    QPushButton* m_openFolderButton;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
    std::vector<RichLine> m_lines;
    std::string m_account;
    std::string m_nickname;
    // What is older than the shown page; empty without a file.
    std::optional<HistoryTail> m_older;
    bool m_newestPage = true;
    bool m_searching = false;
    // A new search or another history ends the steps of the one before.
    unsigned m_searchGeneration = 0;
};
