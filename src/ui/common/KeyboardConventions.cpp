/*
 * One event filter on the application sees key presses and focus changes before the widgets do. It
 * swallows just the Ctrl+Tab forms in a text that keeps Tab, and moves the focus itself; when Tab
 * enters an item view it adds a selection and lets the event go on. The row helpers also serve
 * windows directly, such as after filtering.
 */
#include "ui/common/KeyboardConventions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool KeepsTabForItself(const QWidget& widget) {
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->tabChangesFocus();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget))
        return !text->tabChangesFocus();
    // Asked by class name, which needs no QScintilla header and matches derived classes too.
    return widget.inherits("QsciScintillaBase");
}

// A widget with a focus proxy is passed over, because setFocus on it would land on the proxy.
bool TakesTabFocus(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) &&
           widget.focusProxy() == nullptr;
}

// The next control of the window's Tab chain, as a plain Tab would find it.
void MoveFocus(QWidget& from, bool forward) {
    QWidget* next = &from;
    // The focus chain is a ring, so the walk stops at a suitable control of the same window or
    // back at the start, where the focus stays put.
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != &from && (next->window() != from.window() || !TakesTabFocus(*next)));
    if (next != &from)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void SelectRow(QAbstractItemView& view, const QModelIndex& row) {
    // NoUpdate is zero, so or-ing it in adds nothing and just the one item is selected; Rows
    // widens the selection to the whole row.
    const auto rows = view.selectionBehavior() == QAbstractItemView::SelectRows
                          ? QItemSelectionModel::Rows
                          : QItemSelectionModel::NoUpdate;
    view.selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | rows);
}

// A view without a model or selection model counts as having a selection, so the callers return
// before they dereference either.
bool HasSelection(const QAbstractItemView& view) {
    return view.selectionModel() == nullptr || view.model() == nullptr ||
           view.selectionModel()->hasSelection();
}

class KeyboardConventions final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && (key->modifiers() & Qt::ControlModifier) && KeepsTabForItself(*widget)) {
                // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both go backwards.
                MoveFocus(*widget, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Focus from a click or from window activation is left alone; a click picks its own
            // row.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (auto* view = qobject_cast<QAbstractItemView*>(widget);
                view && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
                SelectCurrentRowIfNone(*view);
        }
        return false;
    }
};

} // namespace

void InstallKeyboardConventions(QApplication& application) {
    // Later calls find the pointer set and install no second filter. The application owns the
    // object as its parent.
    static KeyboardConventions* installed = nullptr;
    if (installed != nullptr)
        return;
    installed = new KeyboardConventions(&application);
    application.installEventFilter(installed);
}

void SelectCurrentRowIfNone(QAbstractItemView& view) {
    if (HasSelection(view))
        return;
    QModelIndex current = view.currentIndex();
    if (!current.isValid())
        current = view.model()->index(0, 0, view.rootIndex());
    // An empty list has no row 0, so the index may still be invalid here.
    if (current.isValid())
        SelectRow(view, current);
}

void SelectFirstRowIfNone(QAbstractItemView& view) {
    if (HasSelection(view))
        return;
    // Ignores the current row, which may lie further down the list.
    const QModelIndex first = view.model()->index(0, 0, view.rootIndex());
    if (first.isValid())
        SelectRow(view, first);
}

bool MoveFromFilterIntoList(const QKeyEvent& key, QAbstractItemView& view) {
    if ((key.key() != Qt::Key_Down && key.key() != Qt::Key_PageDown) || key.modifiers() != Qt::NoModifier)
        return false;
    // This reason makes the event filter skip the view, so the selection is made explicitly next.
    view.setFocus(Qt::OtherFocusReason);
    SelectCurrentRowIfNone(view);
    return true;
}
