#pragma once

// Ctrl+G in the text editor: asks for a line number within the text's lines.

#include <QDialog>

class QLabel;
class QSpinBox;

class GoToLineDialog final : public QDialog {
    Q_OBJECT

public:
    explicit GoToLineDialog(QWidget* parent = nullptr);

    // Opens with the caret's line, limited to 1..lineCount.
    void ask(int currentLine, int lineCount);

    QSpinBox* lineBox() const { return m_lineBox; }

signals:
    void lineChosen(int line);

private:
    QLabel* m_label;
    QSpinBox* m_lineBox;
};
