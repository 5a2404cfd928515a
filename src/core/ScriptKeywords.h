#pragma once

// The words the editor colours in class, weapon and NPC scripts: the C-like
// statements and the script language's own commands and events. One table, so the
// colouring and its test agree.

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 10> kScriptKeywords = {
    // Statements.
    "if", "else", "while", "for", "break", "continue", "return", "function",
    // The event and the command of the scripts as staff write them.
    "playerenters", "message",
};

// Space-separated, as a syntax colourer takes its keyword lists.
const char* ScriptKeywordList();
