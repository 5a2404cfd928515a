#pragma once

// Shared by the tests of the login dialog, the server list and its note.

#include <QFont>
#include <QStringList>
#include <string>
#include <vector>

class QTreeWidget;
class QWidget;
class ServerListWindow;
class ProgressNote;

// The row captions, top to bottom, as the user sees them.
std::vector<std::string> Captions(const QTreeWidget* list);

// The labels, buttons and group boxes of a shown window that are smaller than their
// text needs, by text.
QStringList CutCaptions(const QWidget& window);

// The application font at a scale for as long as it lives; windows made meanwhile take it.
class ScaledApplicationFont final {
public:
    explicit ScaledApplicationFont(double scale);
    ~ScaledApplicationFont();
    ScaledApplicationFont(const ScaledApplicationFont&) = delete;
    ScaledApplicationFont& operator=(const ScaledApplicationFont&) = delete;

private:
    QFont m_before;
};

// The note shows the list's progress, as the program start wires it.
void ShowProgressIn(const ServerListWindow& list, ProgressNote& note);
