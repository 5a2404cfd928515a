/*
 * Collects a search text, a replacement and two options in a modeless dialog, and turns its button
 * clicks into signals. The owner opens it with showFor, which picks the form with or without the
 * replace row. When a request signal arrives, the owner reads search() and, for replacing,
 * replacementText(), so the fields always supply the values current at the click. Every hide ends
 * in closed, which lets the owner take the focus back.
 */
#include "ui/files/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Find"));
    setModal(false);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    m_findEdit = new QLineEdit(this);
    label->setBuddy(m_findEdit);
    m_replaceLabel = new QLabel(tr("Re&place with:"), this);
    m_replaceEdit = new QLineEdit(this);
    m_replaceLabel->setBuddy(m_replaceEdit);
    m_matchCaseBox = new QCheckBox(tr("Match &case"), this);
    m_wholeWordBox = new QCheckBox(tr("Match &whole word only"), this);
    m_findNextButton = new QPushButton(tr("&Find Next"), this);
    m_findNextButton->setDefault(true);
    m_replaceButton = new QPushButton(tr("&Replace"), this);
    m_replaceAllButton = new QPushButton(tr("Replace &All"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    // The search field starts empty, and textChanged reports only changes, so the disabled state
    // has to be set by hand here.
    for (QPushButton* button : {m_findNextButton, m_replaceButton, m_replaceAllButton})
        button->setEnabled(false);

    auto* fields = new QGridLayout;
    fields->addWidget(label, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(m_replaceEdit, 1, 1);
    auto* choices = new QVBoxLayout;
    choices->addLayout(fields);
    choices->addWidget(m_wholeWordBox);
    choices->addWidget(m_matchCaseBox);
    choices->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_replaceAllButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    // Comes after the layouts are filled, because adjustSize in there measures them.
    setReplacing(false);

    connect(m_findEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (QPushButton* button : {m_findNextButton, m_replaceButton, m_replaceAllButton})
            button->setEnabled(!text.isEmpty());
    });
    connect(m_findNextButton, &QPushButton::clicked, this, &FindDialog::findRequested);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindDialog::replaceRequested);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindDialog::replaceAllRequested);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::showFor(bool replacing) {
    setReplacing(replacing);
    show();
    raise();
    activateWindow();
    // Focus and selection together let the first typed character replace the previous search text.
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

void FindDialog::setReplacing(bool replacing) {
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    for (QWidget* part : {static_cast<QWidget*>(m_replaceLabel), static_cast<QWidget*>(m_replaceEdit),
                          static_cast<QWidget*>(m_replaceButton), static_cast<QWidget*>(m_replaceAllButton)})
        part->setVisible(replacing);
    // Hidden widgets take no room in a layout, so the dialog shrinks or grows to the form just
    // chosen.
    adjustSize();
}

QString FindDialog::findText() const {
    return m_findEdit->text();
}

TextSearch FindDialog::search() const {
    return TextSearch{m_findEdit->text(), m_matchCaseBox->isChecked(), m_wholeWordBox->isChecked()};
}

QString FindDialog::replacementText() const {
    return m_replaceEdit->text();
}

// Hooked to hiding rather than to Cancel, so that Esc, the title bar and a hide() by the owner
// emit closed as well.
void FindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit closed();
}
