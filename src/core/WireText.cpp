/*
 * Converts between window text and Windows-1252 bytes, one byte per UTF-16 unit. Every received
 * byte has a character, but typed text can fail, and its result then carries the first character
 * without a byte instead of any bytes. Single-line fields are cut and trimmed before they take the
 * same path.
 */
#include "core/WireText.h"

#include <QCoreApplication>
#include <QList>
#include <array>

namespace {

// 0x80-0x9F. The five bytes Windows-1252 leaves undefined map to the C1 controls of the
// same number, as browsers do, so every byte reads back as it came.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte for a character, or -1.
int WireByte(char16_t c) {
    // 0x80 to 0x9F is left to the table, which holds only five of those code points themselves.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool IsTrimmed(QChar c) { return c.unicode() <= 32; }

} // namespace

QString TextFromWire(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // A signed char would make bytes from 0x80 up negative and miss the table; 0x80 must reach
        // entry 0, U+20AC.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
    }
    return text;
}

WireTextResult TextToWire(const QString& text) {
    WireTextResult result;
    result.bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = WireByte(text[i].unicode());
        if (byte < 0) {
            // A character beyond U+FFFF takes two units, reported together so the message can show
            // it whole.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            result.unsendable = text.mid(i, pair ? 2 : 1);
            result.bytes.clear();
            return result;
        }
        result.bytes += static_cast<char>(byte);
    }
    return result;
}

QString FirstLine(const QString& text, Trim trim) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    qsizetype start = 0;
    if (trim == Trim::Yes) {
        while (start < end && IsTrimmed(text[start]))
            ++start;
        // After a line of blanks alone, start already equals end, so the result is empty.
        while (end > start && IsTrimmed(text[end - 1]))
            --end;
    }
    return text.mid(start, end - start);
}

WireTextResult SingleLineToWire(const QString& text, Trim trim) { return TextToWire(FirstLine(text, trim)); }

QString UnsendableTextMessage(const QString& unsendable) {
    // toUcs4 joins a surrogate pair into one code point; U+3B1 is padded to 03B1, and an empty
    // text gives 0000.
    const QString code = QString::number(unsendable.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0');
    return QCoreApplication::translate("WireText", "The character \"%1\" (U+%2) cannot be sent: the servers take only the characters "
                          "of the Windows Western code page.")
        .arg(unsendable, code);
}
