/*
 * Cuts typed text at its first line break; text without one passes through whole.
 */
#include "messaging/InputLine.h"

std::string FirstLineBytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return std::string(bytes.constData(), static_cast<std::size_t>(end));
}
