#pragma once

// What a single-line input holds for sending: a line break ends every message on the
// wire, so a pasted second line must never reach a payload.

#include <QByteArray>
#include <QString>
#include <string>

// The Latin-1 bytes of the text up to its first carriage return or line feed.
std::string FirstLineBytes(const QString& text);
