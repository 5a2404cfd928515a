#pragma once

// What the text editor window holds: the ten kinds of text the servers hand out,
// with the caption, the read-only rule and whether Send closes the window.

#include <string>
#include <string_view>
#include <vector>

enum class EditorMode {
    ServerFlags = 0,
    ServerOptions = 1,
    FolderConfiguration = 2,
    ClassScript = 3,
    WeaponScript = 4,
    NpcAttributes = 5,
    NpcScript = 6,
    NpcFlags = 7,
    LevelAttributes = 8,
    NpcLevelList = 9,
};

// The fixed caption of the mode, followed by the subject name in the script modes.
std::string EditorCaption(EditorMode mode, std::string_view subjectName);
// The two attribute dumps: shown to read and save, never sent.
bool IsReadOnlyMode(EditorMode mode);
// The script modes stay open after Send, so the user can go on editing.
bool HidesAfterSend(EditorMode mode);
// What the text is called in the user's words, for a message that could not go.
const char* EditorTextName(EditorMode mode);

// The editor's text split at line breaks; an empty last line after the final break
// is not counted.
std::vector<std::string> LinesOfEditorText(std::string_view text);
// The inverse of LinesOfEditorText: every line followed by a line break.
std::string EditorText(const std::vector<std::string>& lines);
