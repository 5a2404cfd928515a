#pragma once

// The plain text views of the rights, comments and ban editors: one comma-list
// item per line, Latin-1 at this edge.

#include <QRect>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QWidget;

// A byte string as shown in a window, and what was typed as the byte string it stands for.
QString Latin1Text(const std::string& bytes);
std::string TypedBytes(const QString& text);

// Both scroll bars, editable, no length limit.
QPlainTextEdit* MakeLinesView(QWidget* parent, const QRect& geometry);
void ShowCommaList(QPlainTextEdit& view, std::string_view commaList);
std::vector<std::string> ViewLines(const QPlainTextEdit& view);
