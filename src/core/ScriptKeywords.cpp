/*
 * Joins the keyword table on the first call and keeps the string, so the returned pointer stays
 * valid afterwards.
 */
#include "core/ScriptKeywords.h"

#include <string>

const char* ScriptKeywordList() {
    static const std::string list = [] {
        std::string joined;
        for (const std::string_view word : kScriptKeywords) {
            if (!joined.empty())
                joined += ' ';
            joined += word;
        }
        return joined;
    }();
    return list.c_str();
}
