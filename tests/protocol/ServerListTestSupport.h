#pragma once

// Shared by the server list tests, against the fake list server and the sandbox.

#include <string>
#include <vector>

class QTreeWidget;

// The row captions, top to bottom, as the user sees them.
std::vector<std::string> Captions(const QTreeWidget* list);
