#pragma once

// The one layout of the account dialogs: their content above a row with the
// default button (Enter) and the one that hides without sending (also Escape).

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

struct EditorButtons {
    QPushButton* apply;
    QPushButton* cancel;
};

enum class ButtonRow { Right, Centred };

// An empty applyText is "&Apply".
EditorButtons AddEditorButtons(QDialog& dialog, QWidget* content, const QString& cancelText,
                               const QString& applyText = {}, ButtonRow row = ButtonRow::Right);
