/*
 * Builds the shared layout in two steps, first the button row and then the column that holds the
 * list and that row, and installs it on the window.
 */
#include "ui/classes/NameListLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The width the buttons had in the form; a larger font widens them.
constexpr int kButtonWidth = 75;

} // namespace

void LayOutNameList(QWidget& window, QWidget* list, std::initializer_list<QPushButton*> actions, QPushButton* close) {
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    for (QPushButton* button : actions) {
        button->setMinimumWidth(kButtonWidth);
        buttons->addWidget(button);
    }
    // The stretch takes the spare width and so pushes Close to the right edge.
    buttons->addStretch();
    close->setMinimumWidth(kButtonWidth);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Factor 1 gives the list all the extra height; the button row keeps its own.
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
}
