#pragma once

// The plain text views of the rights, comments and ban editors: one comma-list
// item per line.

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class QWidget;
class UiServices;

// Both scroll bars, editable, no length limit.
QPlainTextEdit* MakeLinesView(QWidget* parent);
void ShowCommaList(QPlainTextEdit& view, std::string_view commaList);
// Every character of the edit's QTextDocument as it came and as it was typed, lines ended by "\n".
// toPlainText() would make each no-break space a plain one, so the text would go back changed.
QString RawLines(const QTextDocument& document);
QString RawLines(const QPlainTextEdit& view);
// The lines of a typed text as bytes, or nothing after a "Warning" box naming a
// character that cannot be sent.
std::optional<std::vector<std::string>> LinesForSending(UiServices& services, QWidget* parent, const QString& text);
