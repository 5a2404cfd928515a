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
    FindEdit = new QLineEdit(this);
    label->setBuddy(FindEdit);
    MatchCaseBox = new QCheckBox(QStringLiteral("Match &case"), this);
    WholeWordBox = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    FindButton = new QPushButton(QStringLiteral("&Find Next"), this);
    FindButton->setDefault(true);
    FindButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(FindEdit);
    auto* choices = new QVBoxLayout;
    choices->addLayout(searchRow);
    choices->addWidget(WholeWordBox);
    choices->addWidget(MatchCaseBox);
    choices->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindButton->setEnabled(!text.isEmpty()); });
    connect(FindButton, &QPushButton::clicked, this, &FindDialog::Find);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::FindText() const {
    return FindEdit->text();
}

QTextDocument::FindFlags FindDialog::FindOptions() const {
    QTextDocument::FindFlags options;
    if (MatchCaseBox->isChecked())
        options |= QTextDocument::FindCaseSensitively;
    if (WholeWordBox->isChecked())
        options |= QTextDocument::FindWholeWords;
    return options;
}

void FindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit Closed();
}
