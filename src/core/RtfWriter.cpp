/*
 * Turns styled lines into an RTF document or into plain text. WriteRtf goes over the lines twice:
 * first to collect the distinct colours, then to write paragraphs that name a colour by its place
 * in that table. The font face and the line texts pass through EscapeRtfText, so a brace in them
 * cannot open or close a group.
 */
#include "core/RtfWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTwipsPerPoint = 20;

std::string HexEscape(unsigned char byte) {
    // Backslash, apostrophe, two hex digits and the terminating zero: byte 233 becomes \'e9. The
    // unsigned parameter keeps it to two digits.
    char code[5];
    std::snprintf(code, sizeof code, "\\'%02x", static_cast<unsigned>(byte));
    return code;
}

} // namespace

std::string EscapeRtfText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            escaped.push_back('\\');
            escaped.push_back(c);
        } else if (c == '\t') {
            // The space ends the control word and is not shown; without it a following letter
            // would become part of the word.
            escaped.append("\\tab ");
        } else if (byte < 32 || byte > 126) {
            escaped.append(HexEscape(byte));
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

std::string WriteRtf(const std::vector<RichLine>& lines, const RichTextLook& look) {
    std::vector<RgbColor> colors;
    for (const RichLine& line : lines)
        if (std::find(colors.begin(), colors.end(), line.color) == colors.end())
            colors.push_back(line.color);

    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil " +
                      EscapeRtfText(look.fontFace) + ";}}\r\n{\\colortbl ;";
    for (const RgbColor& color : colors)
        rtf += "\\red" + std::to_string(color.red) + "\\green" + std::to_string(color.green) + "\\blue" +
               std::to_string(color.blue) + ";";
    // \tx counts twips and \fs half points, so the default look gives \tx600 and \fs22.
    rtf += "}\r\n\\pard\\ql\\li0\\ri0\\fi0\\tx" + std::to_string(look.tabStopPoints * kTwipsPerPoint) +
           "\\f0\\fs" + std::to_string(look.fontPoints * 2) + "\r\n";
    for (const RichLine& line : lines) {
        // Colour 0 of the table is the automatic one; ours start at 1.
        const auto colorIndex = std::find(colors.begin(), colors.end(), line.color) - colors.begin() + 1;
        // Bold and colour are set on each line, since \par does not reset them.
        rtf += (line.bold ? "\\b" : "\\b0") + std::string("\\cf") + std::to_string(colorIndex) + " " +
               EscapeRtfText(line.text) + "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}

std::string WritePlainText(const std::vector<RichLine>& lines) {
    std::string text;
    for (const RichLine& line : lines) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}
