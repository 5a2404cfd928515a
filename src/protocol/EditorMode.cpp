/*
 * Holds the per-mode rules of the text editor as plain switches over EditorMode, and converts its
 * text to lines and back. The functions keep no state, so they can be called in any order. A new
 * mode needs a look at each switch, since two of them have a default that would take it in
 * silently.
 */
#include "protocol/EditorMode.h"

std::string EditorCaption(EditorMode mode, std::string_view subjectName) {
    const std::string subject(subjectName);
    switch (mode) {
    case EditorMode::ServerFlags:
        return "Server. script flags";
    case EditorMode::ServerOptions:
        return "Server options";
    case EditorMode::FolderConfiguration:
        return "Folder configuration";
    case EditorMode::ClassScript:
        return "Script from Class " + subject;
    case EditorMode::WeaponScript:
        return "Script from Weapon " + subject;
    case EditorMode::NpcAttributes:
        return "NPC Attributes";
    case EditorMode::NpcScript:
        return "Script from NPC " + subject;
    case EditorMode::NpcFlags:
        return "Flags from NPC " + subject;
    case EditorMode::LevelAttributes:
        return "Level Attributes";
    case EditorMode::NpcLevelList:
        return "NPC Level List";
    }
    // Reached only by a value that is none of the enumerators; the caption is then empty.
    return {};
}

// These are the same two modes for which BuildEditorRequest returns NothingToSend, so the two
// places must change together.
bool IsReadOnlyMode(EditorMode mode) {
    return mode == EditorMode::NpcAttributes || mode == EditorMode::LevelAttributes;
}

bool HidesAfterSend(EditorMode mode) {
    switch (mode) {
    case EditorMode::ClassScript:
    case EditorMode::WeaponScript:
    case EditorMode::NpcScript:
    case EditorMode::NpcFlags:
        return false;
    // The read-only modes land here as well, along with the server lists and the NPC level list.
    default:
        return true;
    }
}

const char* EditorTextName(EditorMode mode) {
    switch (mode) {
    case EditorMode::ServerFlags:
    case EditorMode::NpcFlags:
        return "flag list";
    case EditorMode::ServerOptions:
        return "option list";
    case EditorMode::FolderConfiguration:
        return "folder configuration";
    case EditorMode::NpcLevelList:
        return "level list";
    case EditorMode::NpcAttributes:
    case EditorMode::LevelAttributes:
        return "attribute list";
    // Left for the class, weapon and NPC scripts.
    default:
        return "script";
    }
}

std::vector<std::string> LinesOfEditorText(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t lineBreak = text.find('\n');
        // Text after the last line feed still counts as a line: "a\nb" and "a\nb\n" both give "a"
        // and "b".
        if (lineBreak == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, lineBreak));
        text.remove_prefix(lineBreak + 1);
    }
    return lines;
}

// No lines give an empty text, while a single empty line gives "\n", so the two stay distinct when
// split again.
std::string EditorText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).push_back('\n');
    return text;
}
