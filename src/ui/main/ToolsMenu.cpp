/*
 * Ties each tool's menu item to its painted button: triggering the item emits the button's own
 * clicked signal, and an event filter on the button shows or hides the item along with it.
 */
#include "ui/main/ToolsMenu.h"

#include "ui/main/PaintedToolButton.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>

ToolsMenu::ToolsMenu(QWidget& window) : QMenu(&window), m_window(window) {
    setTitle(tr("&Tools"));
}

QAction* ToolsMenu::addTool(PaintedToolButton& button, const QString& name, const QKeySequence& shortcut) {
    QAction* action = addAction(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty("toolButton", QVariant::fromValue(static_cast<QObject*>(&button)));
    // Added to the window as well, so that the shortcut works while the menu is closed.
    m_window.addAction(action);
    connect(action, &QAction::triggered, &button, [&button] {
        if (!button.isHidden())
            emit button.clicked();
    });
    const QString keys = shortcut.toString(QKeySequence::NativeText);
    button.setToolTip(name + QLatin1Char('\n') + keys);
    button.setAccessibleName(QString(name).remove(QLatin1Char('&')));
    button.setAccessibleDescription(tr("Shortcut: %1").arg(keys));
    action->setVisible(!button.isHidden());
    button.installEventFilter(this);
    return action;
}

bool ToolsMenu::eventFilter(QObject* watched, QEvent* event) {
    // These events tell of the button's own showing and hiding within its parent, so hiding the
    // whole window leaves the items as they are.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        for (QAction* action : actions())
            if (action->property("toolButton").value<QObject*>() == watched)
                action->setVisible(event->type() == QEvent::ShowToParent);
    }
    return QMenu::eventFilter(watched, event);
}
