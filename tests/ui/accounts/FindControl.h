#pragma once

// The account windows' controls by object name, for tests that reach inside a window.

#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>

// A missing control fails the test instead of crashing it.
template <typename T> T* Control(const QWidget& window, const char* name) {
    auto* found = window.findChild<T*>(QString::fromUtf8(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}
