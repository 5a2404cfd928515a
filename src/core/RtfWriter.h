#pragma once

// Our own RTF writer for the history view: one paragraph per line, each in one
// style, with one font and one tab stop. Texts are Latin-1 byte strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RgbColor final {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

struct RichLine final {
    std::string text;
    bool bold = false;
    RgbColor color;
    friend bool operator==(const RichLine&, const RichLine&) = default;
};

struct RichTextLook final {
    std::string fontFace;
    int fontPoints = 11;
    int tabStopPoints = 30;
};

// The text as an RTF body: backslash, braces, tabs and bytes outside 32..126 escaped.
std::string EscapeRtfText(std::string_view text);
std::string WriteRtf(const std::vector<RichLine>& lines, const RichTextLook& look);
// The lines, each ended by CR LF.
std::string WritePlainText(const std::vector<RichLine>& lines);
