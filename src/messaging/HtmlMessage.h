#pragma once

// A received private message as an HTML document: addresses become links, and the
// elements that could run code (and, on request, images) are taken out. Byte
// strings in and out; positions are 1-based with 0 for "not found".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The first occurrence of marker that does not stand inside a tag.
std::size_t FindLinkStart(std::string_view marker, std::string_view line);
std::string LinkifyLine(std::string_view line);
std::string StripActiveTags(std::string_view line, bool alsoImg);
// The lines written into the view, in order: the font line, each message line, the end of the font.
std::vector<std::string> HtmlMessageLines(const std::vector<std::string>& lines, std::string_view fontFace,
                                          bool noImages);
