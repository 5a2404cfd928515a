#pragma once

// The history window: one account's private-message history as formatted text,
// newest entry first, which the user can save as RTF or plain text. There is one
// for the whole run; it also keeps the lists of the private-message windows, since
// it is the one messaging window that every other window can reach.

#include "core/RtfWriter.h"
#include "ui/messages/PrivateMessageWindow.h"

#include <QWidget>
#include <vector>

struct AppContext;
class QKeyEvent;
class QPushButton;
class QTextEdit;
class Player;

class HistoryViewer final : public QWidget {
    Q_OBJECT

public:
    explicit HistoryViewer(AppContext& context, QWidget* parent = nullptr);

    void showHistory(const Player& player);
    void Button1Click();
    void CloseButtonClick();
    // RTF for a name ending in ".rtf" (any case), plain text for any other; false after an error box.
    bool SaveToFile(const QString& path);

    MessageEditors& editors() { return m_editors; }
    const std::vector<RichLine>& shownLines() const { return m_lines; }

    QTextEdit* historyView;
    QPushButton* Button1;
    QPushButton* CloseButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AppendLine(const RichLine& line);

    AppContext& m_context;
    MessageEditors m_editors;
    std::vector<RichLine> m_lines;
};
