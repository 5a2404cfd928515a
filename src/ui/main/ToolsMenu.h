#pragma once

// The main window's tools for the keyboard: each painted button gets a shortcut, which its
// tooltip and its accessible description name, and an item in the "Tools" menu (F10, and
// the log's context menu). An item and its shortcut work only while their button is shown,
// so the NPC tools only during an NPC session.

#include <QMenu>

class PaintedToolButton;
class QKeySequence;

class ToolsMenu final : public QMenu {
    Q_OBJECT

public:
    // The shortcuts work wherever the focus is in the window.
    explicit ToolsMenu(QWidget& window);

    // name: the tool's name, as its button's hint and its item's text.
    QAction* addTool(PaintedToolButton& button, const QString& name, const QKeySequence& shortcut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
};
