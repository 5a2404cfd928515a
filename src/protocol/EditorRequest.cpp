/*
 * Turns the editor's content into a request for the game or NPC server, a refusal with the text
 * for the user, or nothing to send. BuildEditorRequest picks the message by mode, splits the text
 * with LinesOfEditorText and encodes it as a comma list, a counted flag list or, for weapons,
 * section text. Limits are checked before the fields they concern are encoded, so a refusal never
 * comes with a partial payload.
 */
#include "protocol/EditorRequest.h"

#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"

#include <algorithm>

namespace {

EditorRequest Game(int id, std::string payload) {
    return EditorRequest{EditorPeer::Game, id, std::move(payload)};
}

EditorRequest Npc(int id, std::string payload) {
    return EditorRequest{EditorPeer::Npc, id, std::move(payload)};
}

// Counts bytes, which are characters here because the editor's text is Windows-1252.
bool FitsStr1(std::string_view text) {
    return text.size() <= kMaxStr1Length;
}

EditorRefusal NameTooLong() {
    return EditorRefusal{"The name is longer than 223 characters; nothing was sent."};
}

// Shared by the NPC script and NPC flags modes, which differ only in the message id. The id is
// optional, so it must be tested before it is dereferenced.
EditorSendOutcome NpcText(int id, const EditorContent& content) {
    if (!content.npcId)
        return EditorRefusal{"The NPC is no longer on the NPC server; nothing was sent."};
    return Npc(id, EncodeNum3(*content.npcId) + ToCommaList(LinesOfEditorText(content.text)));
}

} // namespace

// Both limits are tested before anything is encoded. The lines "a" and "b" become Num2 2, then two
// Str1 fields; an empty list is valid and gives just a Num2 of 0.
std::optional<std::string> FlagListText(const std::vector<std::string>& lines) {
    if (lines.size() > static_cast<std::size_t>(kMaxNum2) ||
        !std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return FitsStr1(line); }))
        return std::nullopt;
    std::string payload = EncodeNum2(static_cast<std::int64_t>(lines.size()));
    for (const std::string& line : lines)
        payload += EncodeStr1(line);
    return payload;
}

EditorSendOutcome BuildEditorRequest(const EditorContent& content) {
    switch (content.mode) {
    case EditorMode::ServerFlags: {
        // Server flags travel counted, unlike NPC flags, which NpcText sends as a comma list.
        std::optional<std::string> payload = FlagListText(LinesOfEditorText(content.text));
        if (!payload)
            return EditorRefusal{"The flags are more than 16383 lines or a flag is longer than 223 characters; "
                                 "nothing was sent."};
        return Game(TO_GAME_SET_SERVER_FLAGS, std::move(*payload));
    }
    case EditorMode::ServerOptions:
        return Game(TO_GAME_SET_SERVER_OPTIONS, ToCommaList(LinesOfEditorText(content.text)));
    case EditorMode::FolderConfiguration:
        return Game(TO_GAME_SET_FOLDER_CONFIG, ToCommaList(LinesOfEditorText(content.text)));
    case EditorMode::NpcLevelList:
        return Npc(TO_NPC_SET_LEVEL_LIST, ToCommaList(LinesOfEditorText(content.text)));
    case EditorMode::ClassScript:
        // The name is a Str1 in front of the script, so its length is checked first; the script
        // itself has no limit here.
        if (!FitsStr1(content.subjectName))
            return NameTooLong();
        return Npc(TO_NPC_SET_CLASS, EncodeStr1(content.subjectName) + ToCommaList(LinesOfEditorText(content.text)));
    case EditorMode::WeaponScript: {
        // A view into content, which outlives this call. Trimming comes first, so an image name
        // made up only of characters that TrimControl strips is refused as missing.
        const std::string_view image = TrimControl(content.weaponImage);
        if (image.empty())
            return EditorRefusal{"The weapon has no image name; nothing was sent."};
        if (!FitsStr1(content.subjectName))
            return NameTooLong();
        if (!FitsStr1(image))
            return EditorRefusal{"The image name is longer than 223 characters; nothing was sent."};
        // The limit applies to the converted text, as that is the form sent, so its size can
        // differ from what the editor holds.
        std::string script = TextToSectionText(content.text);
        // The server hands a weapon back behind a Num2 length: a longer script would
        // come back cut, and the next Send would save the cut copy.
        if (script.size() > static_cast<std::size_t>(kMaxNum2))
            return EditorRefusal{"The script is longer than 16383 characters; nothing was sent."};
        return Npc(TO_NPC_SET_WEAPON, EncodeStr1(content.subjectName) + EncodeStr1(image) + std::move(script));
    }
    case EditorMode::NpcScript:
        return NpcText(TO_NPC_SET_NPC_SCRIPT, content);
    case EditorMode::NpcFlags:
        return NpcText(TO_NPC_SET_NPC_FLAGS, content);
    case EditorMode::NpcAttributes:
    case EditorMode::LevelAttributes:
        return NothingToSend{};
    }
    // Reached only by a value outside the enumerators, since every mode returns above.
    return NothingToSend{};
}
