/*
 * Lays out a dialog as its content above a row of two buttons and wires only the cancel button;
 * the caller connects the apply button to its own send.
 */
#include "ui/accounts/EditorButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

EditorButtons AddEditorButtons(QDialog& dialog, QWidget* content, const QString& cancelText, const QString& applyText,
                               ButtonRow row) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    // The stretch gives the content all the spare height, so the button row stays low when the
    // dialog grows.
    layout->addWidget(content, 1);
    auto* buttons = new QHBoxLayout;
    EditorButtons made{new QPushButton(applyText.isEmpty()
                                           ? QCoreApplication::translate("EditorButtons", "&Apply")
                                           : applyText,
                                       &dialog),
                       new QPushButton(cancelText, &dialog)};
    made.apply->setObjectName(QStringLiteral("applyButton"));
    made.cancel->setObjectName(QStringLiteral("cancelButton"));
    made.apply->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(made.apply);
    buttons->addWidget(made.cancel);
    // One stretch before the buttons pushes them to the right; a second, equal one after them
    // leaves them in the middle.
    if (row == ButtonRow::Centred)
        buttons->addStretch();
    layout->addLayout(buttons);
    // Cancel, Close and Escape all hide without sending.
    QObject::connect(made.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return made;
}
