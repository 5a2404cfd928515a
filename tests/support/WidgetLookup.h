#pragma once

// Tests reach a window's controls by the object names the window gives them.

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

// A control of a window by its object name; a missing one fails the test, not the run.
template <class Control>
Control& Child(const QObject& window, const char* name) {
    Control* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::logic_error(std::string("no control named ") + name);
    return *found;
}
