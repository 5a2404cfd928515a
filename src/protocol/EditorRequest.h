#pragma once

// What Send of the text editor window puts on the wire for each mode: the message,
// its peer and its payload, built from the editor's text and the window's state.

#include "protocol/EditorMode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

enum class EditorPeer { Game, Npc };

struct EditorRequest final {
    EditorPeer peer = EditorPeer::Game;
    int id = 0;
    std::string payload;
};

// A text its payload form cannot carry; sent cut short it would change what the
// server keeps, so it is not sent and the user is told why.
struct EditorRefusal final {
    std::string text;
};

// Nothing goes out: a dump, which is saved instead.
struct NothingToSend final {};

using EditorSendOutcome = std::variant<NothingToSend, EditorRequest, EditorRefusal>;

struct EditorContent final {
    EditorMode mode = EditorMode::ServerFlags;
    // Windows-1252 bytes, lines ended or separated by line feeds.
    std::string text;
    std::string subjectName;
    std::string weaponImage;
    std::optional<std::int32_t> npcId;
};

EditorSendOutcome BuildEditorRequest(const EditorContent& content);

// Num2 with the number of lines, then each line as a Str1; nothing when a line or
// the count is past what the form can carry.
std::optional<std::string> FlagListText(const std::vector<std::string>& lines);
