#pragma once

// The one gate for HTML from other players: the text is parsed as a browser would and
// written back holding only plain formatting, tables, web and mail links and, when
// allowed, web images. Nothing else of it reaches a rich-text view. UTF-8 in and out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A run of a text node: plain text, or an address the link rule found (href not empty).
struct TextRun {
    std::string text;
    std::string href;
};

struct SanitizeOptions {
    bool allowImages = false;
    // Splits the text of a text node outside links into runs; none keeps the text whole.
    std::vector<TextRun> (*linkRule)(std::string_view text) = nullptr;
};

inline constexpr std::size_t kSanitizedMaxBytes = 1024 * 1024;
inline constexpr std::size_t kSanitizedMaxNodes = 100'000;
inline constexpr int kSanitizedMaxDepth = 32;
inline constexpr int kSanitizedMaxTableDepth = 8;
inline constexpr std::string_view kShortenedLine = "[message shortened]";

std::string SanitizeHtml(std::string_view html, const SanitizeOptions& options);
// Whether an address may be a link: http:, https: or mailto:.
bool IsAllowedLinkAddress(std::string_view address);
// Whether an address may be an image source: http: or https:.
bool IsAllowedImageAddress(std::string_view address);
