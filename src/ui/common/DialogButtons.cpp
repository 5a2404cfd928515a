/*
 * Lays out a dialog as content above a button row and returns the buttons, so that the caller can
 * connect and adjust them.
 */
#include "ui/common/DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog must not have a layout yet, since this installs one. Cancel is connected here, but
// Apply is not: the caller has to connect it.
DialogButtons AddDialogButtons(QDialog& dialog, QWidget* content, const QString& cancelText, const QString& applyText,
                               ButtonRow row, ContentHeight height) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    if (height == ContentHeight::Fills) {
        layout->addWidget(content, 1);
    } else {
        layout->addWidget(content);
        layout->addStretch();
    }
    auto* buttons = new QHBoxLayout;
    DialogButtons made{new QPushButton(applyText.isEmpty() ? QCoreApplication::translate("DialogButtons", "&Apply")
                                                           : applyText,
                                       &dialog),
                       new QPushButton(cancelText, &dialog), buttons};
    made.apply->setObjectName(QStringLiteral("applyButton"));
    made.cancel->setObjectName(QStringLiteral("cancelButton"));
    made.apply->setDefault(true);
    // Stretches push the buttons into place. Right has one before both, Centred one at each end,
    // and Apart one between the two.
    if (row != ButtonRow::Apart)
        buttons->addStretch();
    buttons->addWidget(made.apply);
    if (row == ButtonRow::Apart)
        buttons->addStretch();
    buttons->addWidget(made.cancel);
    if (row == ButtonRow::Centred)
        buttons->addStretch();
    layout->addLayout(buttons);
    // Cancel, Close, Escape and the title bar all hide without sending.
    QObject::connect(made.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return made;
}
