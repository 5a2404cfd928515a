/*
 * Checks that a tool added to the menu ties its button, its menu item and its shortcut together:
 * the shortcut clicks the button from another control, the item appears and vanishes with the
 * button, and the button carries name and shortcut for tooltip and screen reader. One tool is
 * shown and one hidden, so both cases stand side by side.
 */
#include "ui/main/ToolsMenu.h"

#include "ui/main/PaintedToolButton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a command line that has the focus, a shown tool and a hidden one.
class ToolsMenuTest : public ::testing::Test {
protected:
    ToolsMenuTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(commandLine);
        layout->addWidget(shown);
        layout->addWidget(hidden);
        players = menu->addTool(*shown, QStringLiteral("Player List"), QKeySequence(Qt::CTRL | Qt::Key_1));
        npcs = menu->addTool(*hidden, QStringLiteral("NPC List"), QKeySequence(Qt::ALT | Qt::Key_1));
        hidden->hide();
        window.show();
        // Qt delivers a shortcut within the active window, so the window is activated and waited
        // for before a test presses keys.
        QApplication::setActiveWindow(&window);
        commandLine->setFocus();
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Declared first because the widgets below take it as their parent, which also deletes them.
    QWidget window;
    QLineEdit* commandLine = new QLineEdit(&window);
    PaintedToolButton* shown = new PaintedToolButton(&window);
    PaintedToolButton* hidden = new PaintedToolButton(&window);
    ToolsMenu* menu = new ToolsMenu(window);
    QAction* players = nullptr;
    QAction* npcs = nullptr;
};

TEST_F(ToolsMenuTest, AShortcutOpensItsToolFromAnyControlWhileItsButtonIsShown) {
    QSignalSpy playerClicks(shown, &PaintedToolButton::clicked);
    QSignalSpy npcClicks(hidden, &PaintedToolButton::clicked);
    // The keys go to the command line, not to the button, to prove that the focus doesn't matter.
    QTest::keyClick(commandLine, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(playerClicks.count(), 1);
    QTest::keyClick(commandLine, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(npcClicks.count(), 0) << "no NPC session, no NPC tool";
    EXPECT_FALSE(npcs->isVisible());

    hidden->show();
    EXPECT_TRUE(npcs->isVisible());
    QTest::keyClick(commandLine, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(npcClicks.count(), 1);
    hidden->hide();
    EXPECT_FALSE(npcs->isVisible()) << "the item goes with its button";
}

TEST_F(ToolsMenuTest, TheButtonSaysItsNameAndShortcut) {
    // Native text differs between platforms, so the expected string is built the same way and not
    // written out.
    const QString keys = QKeySequence(Qt::CTRL | Qt::Key_1).toString(QKeySequence::NativeText);
    EXPECT_EQ(shown->toolTip(), QStringLiteral("Player List\n") + keys);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Player List");
    EXPECT_TRUE(face->text(QAccessible::Description).contains(keys));
    EXPECT_EQ(players->text(), "Player List");
    EXPECT_EQ(players->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
}

} // namespace
