// Every window walked as a screen reader and a keyboard-only user walk it: the window is a
// frame or a dialog, every control that Tab reaches has a name, and Tab (Ctrl+Tab out of a
// multi-line text) reaches every control in turn without the focus getting stuck.

#include "WindowWalk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// What a screen reader says for the control: its name, or the label it is labelled by.
// A box's current value is no name.
QString SpokenName(QWidget& control) {
    // The interface is Qt's own view of the control, the one a screen reader is served from. A
    // control without one has no name at all, so the empty string makes the callers' checks fail.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
    if (face == nullptr)
        return {};
    // Label relations point at the widgets that label this control, such as a QLabel whose buddy
    // it is. Only the first one counts, and its interface may be null.
    const auto labels = face->relations(QAccessible::Label);
    const QString label = !labels.isEmpty() && labels.front().first != nullptr
                              ? labels.front().first->text(QAccessible::Name).trimmed()
                              : QString();
    // A combo box is asked for its accessibleName property, because the interface's name text can
    // fall back on the entry now chosen.
    if (qobject_cast<QComboBox*>(&control) != nullptr)
        return control.accessibleName().isEmpty() ? label : control.accessibleName();
    const QString name = face->text(QAccessible::Name).trimmed();
    return name.isEmpty() ? label : name;
}

// Tells which controls type a tab character on Tab, so that the walk leaves them with Ctrl+Tab.
// The two text classes share no base that has tabChangesFocus, hence two casts.
bool TakesTabAsText(const QWidget& control) {
    if (const auto* text = qobject_cast<const QTextEdit*>(&control))
        return !text->tabChangesFocus();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&control))
        return !text->tabChangesFocus();
    // Matched by class name, which needs no QScintilla header here.
    return control.inherits("QsciScintillaBase");
}

// Gives the class and object name for a failure message, such as "QPushButton closeButton"; an
// unnamed control shows its class alone.
QString Describe(const QWidget* control) {
    if (control == nullptr)
        return QStringLiteral("(nothing)");
    return QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') + control->objectName();
}

class AccessibilityWalkTest : public ::testing::Test {
protected:
    WindowWalk walk;
};

TEST_F(AccessibilityWalkTest, WindowsAreFramesAndDialogsWithTheirCaptions) {
    for (QWidget* window : walk.windows()) {
        SCOPED_TRACE(WindowWalk::NameOf(*window).toStdString());
        ShowActive(*window);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(face, nullptr);
        // A plain QWidget given the Qt::Dialog window type counts as a dialog too, although it is
        // no QDialog.
        const bool dialog = qobject_cast<QDialog*>(window) != nullptr || window->windowType() == Qt::Dialog;
        const QAccessible::Role expected = dialog ? QAccessible::Dialog : QAccessible::Window;
        EXPECT_EQ(face->role(), expected);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
        window->hide();
    }
}

TEST_F(AccessibilityWalkTest, EveryControlTabReachesHasAName) {
    for (QWidget* window : walk.windows()) {
        SCOPED_TRACE(WindowWalk::NameOf(*window).toStdString());
        ShowActive(*window);
        for (QWidget* control : TabStops(*window))
            EXPECT_FALSE(SpokenName(*control).isEmpty()) << Describe(control).toStdString();
        window->hide();
    }
}

// Buttons inside an edit or a box are the edit's own (its clear button); Tab reaches the edit.
bool PartOfAnotherControl(const QWidget& button) {
    // The climb starts at the parent and ends below the window, so a line edit's clear button is
    // found through the edit, while a button lying directly in the window gives false.
    for (const QWidget* up = button.parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

TEST_F(AccessibilityWalkTest, EveryButtonTakesTheFocus) {
    for (QWidget* window : walk.windows()) {
        SCOPED_TRACE(WindowWalk::NameOf(*window).toStdString());
        ShowActive(*window);
        for (QWidget* control : window->findChildren<QWidget*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            // The role catches widgets that act as buttons without deriving from QAbstractButton.
            const bool button = qobject_cast<QAbstractButton*>(control) != nullptr ||
                                (face != nullptr && face->role() == QAccessible::Button);
            // findChildren also returns hidden and disabled widgets, which the user cannot reach
            // at that moment, so they are passed over.
            if (!button || !control->isVisible() || !control->isEnabled() || PartOfAnotherControl(*control))
                continue;
            // A bit test, as StrongFocus contains TabFocus; a button with ClickFocus alone fails.
            EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << Describe(control).toStdString();
            EXPECT_FALSE(SpokenName(*control).isEmpty()) << Describe(control).toStdString();
        }
        window->hide();
    }
}

TEST_F(AccessibilityWalkTest, TabReachesEveryControlAndNeverSticks) {
    for (QWidget* window : walk.windows()) {
        SCOPED_TRACE(WindowWalk::NameOf(*window).toStdString());
        ShowActive(*window);
        const std::vector<QWidget*> stops = TabStops(*window);
        if (stops.empty())
            continue;
        // The presses need a start inside this window; focus that is nowhere or in another window
        // is moved to the first stop.
        if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != window)
            stops.front()->setFocus(Qt::TabFocusReason);
        // The starting control counts as reached before any press.
        std::set<QWidget*> reached{QApplication::focusWidget()};
        // Twice round, so a chain that leaves a control out for good shows.
        for (std::size_t press = 0; press < 2 * stops.size() + 2; ++press) {
            // Asked anew at each press, since the last one moved the focus. Three stops make eight
            // presses: two rounds and two to spare.
            QWidget* before = QApplication::focusWidget();
            ASSERT_NE(before, nullptr);
            const Qt::KeyboardModifiers modifiers =
                TakesTabAsText(*before) ? Qt::ControlModifier : Qt::NoModifier;
            QTest::keyClick(before, Qt::Key_Tab, modifiers);
            QWidget* after = QApplication::focusWidget();
            ASSERT_NE(after, before) << "Tab stays on " << Describe(before).toStdString();
            ASSERT_TRUE(after != nullptr && after->window() == window)
                << "Tab leaves the window from " << Describe(before).toStdString();
            reached.insert(after);
        }
        // Controls reached beyond the listed stops are no failure; only a stop left out is.
        for (QWidget* control : stops)
            EXPECT_TRUE(reached.count(control)) << "Tab never reaches " << Describe(control).toStdString();
        window->hide();
    }
}

} // namespace
