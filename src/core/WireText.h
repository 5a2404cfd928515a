#pragma once

// Text at the window edge. The servers and the game's other clients speak the Windows
// Western code page (Windows-1252), so that is what every typed text becomes and every
// received text is read as. Bytes on the wire are never converted anywhere else.

#include <QString>
#include <string>
#include <string_view>

QString TextFromWire(std::string_view bytes);

struct WireTextResult {
    std::string bytes;
    // The first character Windows-1252 has no byte for; empty when the text converted whole.
    QString unsendable;
    bool ok() const { return unsendable.isEmpty(); }
};
WireTextResult TextToWire(const QString& text);

// What a single-line field holds for sending: the text up to its first line break (a
// line feed would end the message on the wire), trimmed of characters 0 to 32 at both
// ends unless trimming is off.
enum class Trim { Yes, No };
QString FirstLine(const QString& text, Trim trim = Trim::Yes);
WireTextResult SingleLineToWire(const QString& text, Trim trim = Trim::Yes);

// The user's words for a text that cannot be sent.
QString UnsendableTextMessage(const QString& unsendable);
