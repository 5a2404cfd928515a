#pragma once

// The one layout of the small dialogs: their content above a row with the default
// button (Enter) and the one that hides without sending (also Escape and the title bar).

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

struct DialogButtons {
    QPushButton* apply;
    QPushButton* cancel;
    // For a dialog whose form spaces its buttons its own way.
    QHBoxLayout* row;
};

// Right: both at the right; Centred: both in the middle; Apart: the default button at
// the left, the other at the right.
enum class ButtonRow { Right, Centred, Apart };
// Fills: the content takes the height the dialog is given; Top: it keeps its own and the
// room is left above the buttons.
enum class ContentHeight { Fills, Top };

// An empty applyText is "&Apply".
DialogButtons AddDialogButtons(QDialog& dialog, QWidget* content, const QString& cancelText,
                               const QString& applyText = {}, ButtonRow row = ButtonRow::Right,
                               ContentHeight height = ContentHeight::Fills);
