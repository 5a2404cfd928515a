#pragma once

// The window edge of every send: texts that cannot be converted and messages that
// cannot go are met with a "Warning" box here, in one place, and the caller keeps
// the window open with what the user typed.

#include "core/SendFailureText.h"
#include "core/WireText.h"

#include <optional>
#include <string>

class QWidget;
class UiServices;

// True when the message was queued; otherwise a "Warning" box says why.
bool ConfirmSent(UiServices& services, QWidget* parent, SendResult result, TargetServer server,
                 const QString& what);

// The bytes of a typed text, or nothing after a "Warning" box naming the first character
// that cannot be sent.
[[nodiscard]] std::optional<std::string> TextForSending(UiServices& services, QWidget* parent, const QString& text);
// The same for a single-line field: only its first line, trimmed unless told otherwise.
[[nodiscard]] std::optional<std::string> SingleLineForSending(UiServices& services, QWidget* parent, const QString& text,
                                                Trim trim = Trim::Yes);
