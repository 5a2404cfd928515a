#pragma once

// The plain text views of the rights, comments and ban editors: one comma-list
// item per line, Latin-1 at this edge.

#include <QRect>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QWidget;

// Both scroll bars, editable, no length limit.
QPlainTextEdit* MakeLinesView(QWidget* parent, const QRect& geometry);
void ShowCommaList(QPlainTextEdit& view, std::string_view commaList);
std::vector<std::string> ViewLines(const QPlainTextEdit& view);
