#include "ui/files/FindDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_findEdit = new QLineEdit(this);
    label->setBuddy(m_findEdit);
    m_matchCaseBox = new QCheckBox(QStringLiteral("Match &case"), this);
    m_wholeWordBox = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNextButton->setDefault(true);
    m_findNextButton->setEnabled(false);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_findEdit);
    auto* choices = new QVBoxLayout;
    choices->addLayout(searchRow);
    choices->addWidget(m_wholeWordBox);
    choices->addWidget(m_matchCaseBox);
    choices->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    connect(m_findEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_findNextButton->setEnabled(!text.isEmpty()); });
    connect(m_findNextButton, &QPushButton::clicked, this, &FindDialog::findRequested);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::findText() const {
    return m_findEdit->text();
}

QTextDocument::FindFlags FindDialog::findOptions() const {
    QTextDocument::FindFlags options;
    if (m_matchCaseBox->isChecked())
        options |= QTextDocument::FindCaseSensitively;
    if (m_wholeWordBox->isChecked())
        options |= QTextDocument::FindWholeWords;
    return options;
}

void FindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit closed();
}
