#pragma once

// The layout the classes and weapons windows share: the list fills the window above a
// row of buttons, the actions on the left and Close on the right.

#include <initializer_list>

class QPushButton;
class QWidget;

void LayOutNameList(QWidget& window, QWidget* list, std::initializer_list<QPushButton*> actions, QPushButton* close);
