#include "WindowWalk.h"

#include "core/StartOptions.h"
#include "protocol/WireCodec.h"
#include "ui/common/AccessibleRoles.h"
#include "ui/common/KeyboardConventions.h"
#include "ui/messages/PrivateMessageWindow.h"
#include "ui/players/PlayerListWindow.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <algorithm>
#include <map>

WindowWalk::WindowWalk() : m_context{settings, services, m_home.folder(), {}} {
    InstallAccessibleRoles();
    InstallKeyboardConventions(*qApp);
    StartProgram(m_context, m_owned, LoginOverrides{});
    m_windows = m_owned.InCreationOrder();
    m_context.messageEditors->openWriter(EncodeNum2(1) + EncodeNum2(7), QStringLiteral("Bob"), m_context.playerListWindow);
    for (PrivateMessageWindow* writer : m_context.messageEditors->openWriters())
        m_windows.push_back(writer);
    // The dialogs the windows own: the editor's find, go-to-line and versions dialogs.
    const std::vector<QWidget*> tops = m_windows;
    for (QWidget* window : tops)
        for (QDialog* dialog : window->findChildren<QDialog*>())
            m_windows.push_back(dialog);
    for (QWidget* window : m_windows)
        window->hide();
}

QString WindowWalk::NameOf(const QWidget& window) {
    return QString::fromLatin1(window.metaObject()->className()) + QStringLiteral(" \"") +
           window.windowTitle() + QLatin1Char('"');
}

void ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    (void)QTest::qWaitForWindowExposed(&window, 2000);
    (void)QTest::qWaitForWindowActive(&window, 2000);
    QApplication::processEvents();
}

std::vector<QWidget*> TabStops(QWidget& window) {
    std::vector<QWidget*> stops;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QWidget* target = widget;
        while (target->focusProxy() != nullptr)
            target = target->focusProxy();
        if (target->window() != &window || !target->isVisible() || !target->isEnabled() ||
            !(target->focusPolicy() & Qt::TabFocus))
            continue;
        if (std::find(stops.begin(), stops.end(), target) == stops.end())
            stops.push_back(target);
    }
    return stops;
}
