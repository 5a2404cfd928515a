/*
 * Asks for a line number in a modeless dialog: ask() sets the limits and the starting value, and
 * accepting emits lineChosen with the number, while cancelling emits nothing.
 */
#include "ui/files/GoToLineDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

GoToLineDialog::GoToLineDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Go to Line"));
    setModal(false);
    m_label = new QLabel(this);
    m_lineBox = new QSpinBox(this);
    m_label->setBuddy(m_lineBox);
    // The label gets its text only with the line count.
    m_lineBox->setAccessibleName(tr("Line number"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_lineBox);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] { emit lineChosen(m_lineBox->value()); });
}

void GoToLineDialog::ask(int currentLine, int lineCount) {
    m_label->setText(tr("&Line number (1 - %1):").arg(lineCount));
    m_lineBox->setRange(1, lineCount);
    m_lineBox->setValue(currentLine);
    show();
    raise();
    activateWindow();
    m_lineBox->setFocus();
    m_lineBox->selectAll();
}
