/*
 * Checks how the text of an editor window becomes the message that saves it. BuildEditorRequest
 * takes an EditorContent and answers with one of three outcomes: a request with its peer,
 * identifier and payload, NothingToSend for the read-only modes, or a refusal with a text for the
 * user. The tables take these outcomes in turn, with the lengths on both sides of what the wire
 * forms can carry. Separate tests cover the helpers for splitting text into lines, for captions
 * and for flag lists.
 */
#include "protocol/EditorRequest.h"

#include "protocol/ToGameIds.h"
#include "protocol/ToNpcIds.h"
#include "protocol/WireCodec.h"
#include "support/BytePrinting.h"
#include "support/PlayerTestSupport.h"
#include "support/RowPrinting.h"

#include <gtest/gtest.h>

namespace {

using RowPrinting::PrintTo;

using Lines = std::vector<std::string>;

TEST(EditorLines, SplitAtLineBreaksWithoutAnEmptyLastLine) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // A line break ends a line and does not open another, so "a" and "a\n" are the same list. No
    // lines at all and one empty line stay distinct, as "" and "\n".
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"\na\nb\n", {"", "a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinesOfEditorText(c.text), c.lines) << EscapeBytes(c.text);
        // What the editor shows of a line list reads back as the same list.
        EXPECT_EQ(LinesOfEditorText(EditorText(c.lines)), c.lines) << EscapeBytes(c.text);
    }
}

TEST(EditorModes, CaptionsReadOnlyAndWhetherSendCloses) {
    struct Case {
        EditorMode mode;
        const char* caption;
        bool readOnly;
        bool hides;
    };
    // The subject "door" shows up in the captions of the class, weapon and NPC script and NPC
    // flags modes and is ignored by the others. Those same four stay open after a send, so the
    // user can go on editing.
    const Case cases[] = {
        {EditorMode::ServerFlags, "Server. script flags", false, true},
        {EditorMode::ServerOptions, "Server options", false, true},
        {EditorMode::FolderConfiguration, "Folder configuration", false, true},
        {EditorMode::ClassScript, "Script from Class door", false, false},
        {EditorMode::WeaponScript, "Script from Weapon door", false, false},
        {EditorMode::NpcAttributes, "NPC Attributes", true, true},
        {EditorMode::NpcScript, "Script from NPC door", false, false},
        {EditorMode::NpcFlags, "Flags from NPC door", false, false},
        {EditorMode::LevelAttributes, "Level Attributes", true, true},
        {EditorMode::NpcLevelList, "NPC Level List", false, true},
    };
    for (const Case& c : cases) {
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(EditorCaption(c.mode, "door"), c.caption) << mode;
        EXPECT_EQ(IsReadOnlyMode(c.mode), c.readOnly) << mode;
        EXPECT_EQ(HidesAfterSend(c.mode), c.hides) << mode;
    }
}

struct SendCase {
    const char* name;
    EditorContent content;
    EditorPeer peer;
    int id;
    std::string payload;
};

// The defaults stand for a window without subject, image or NPC. A missing npcId is nullopt and
// not 0, and the refusal cases for NPC scripts and flags rely on it.
EditorContent Content(EditorMode mode, std::string text, std::string subject = {}, std::string image = {},
                      std::optional<std::int32_t> npcId = std::nullopt) {
    return EditorContent{mode, std::move(text), std::move(subject), std::move(image), npcId};
}

class EditorSends : public testing::TestWithParam<SendCase> {};

TEST_P(EditorSends, TheMessageOfItsMode) {
    const EditorSendOutcome outcome = BuildEditorRequest(GetParam().content);
    // Null here means that the outcome was a refusal or NothingToSend. The pointer refers into
    // outcome, which therefore has to be a named variable.
    const auto* request = std::get_if<EditorRequest>(&outcome);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->peer, GetParam().peer);
    EXPECT_EQ(request->id, GetParam().id);
    EXPECT_EQ(EscapeBytes(request->payload), EscapeBytes(GetParam().payload));
}

// Payload forms differ by mode. Flags are a Num2 count and Str1 entries, so an empty list is still
// two bytes of 32. Options, folders, levels, classes, NPC scripts and NPC flags use a comma list
// in which an entry with a blank is quoted: "name=two words" is, "a=1" is not. A weapon script
// ends its lines with the byte A7 instead, loses blanks at line ends, and has its image name
// trimmed. The literals are split behind \xA7 because a following "b" would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorSends,
    testing::Values(
        SendCase{"FlagsCountAndStr1Lines", Content(EditorMode::ServerFlags, "Flag\nflag\n"), EditorPeer::Game,
                 TO_GAME_SET_SERVER_FLAGS, EncodeNum2(2) + EncodeStr1("Flag") + EncodeStr1("flag")},
        SendCase{"EmptyFlagsAreTwoBytesOf32", Content(EditorMode::ServerFlags, ""), EditorPeer::Game,
                 TO_GAME_SET_SERVER_FLAGS, "  "},
        SendCase{"FlagOf223Characters", Content(EditorMode::ServerFlags, std::string(223, 'f')),
                 EditorPeer::Game, TO_GAME_SET_SERVER_FLAGS,
                 EncodeNum2(1) + EncodeStr1(std::string(223, 'f'))},
        SendCase{"OptionsAsCommaList", Content(EditorMode::ServerOptions, "a=1\nname=two words\n"),
                 EditorPeer::Game, TO_GAME_SET_SERVER_OPTIONS, "a=1,\"name=two words\""},
        SendCase{"EmptyOptionsAreEmpty", Content(EditorMode::ServerOptions, ""), EditorPeer::Game,
                 TO_GAME_SET_SERVER_OPTIONS, ""},
        SendCase{"FolderConfigKeepsALeadingEmptyLine", Content(EditorMode::FolderConfiguration, "\nb\nc"),
                 EditorPeer::Game, TO_GAME_SET_FOLDER_CONFIG, ",b,c"},
        SendCase{"LevelListToTheNpcServer", Content(EditorMode::NpcLevelList, "A\nb\n"), EditorPeer::Npc,
                 TO_NPC_SET_LEVEL_LIST, "A,b"},
        SendCase{"EmptyLevelList", Content(EditorMode::NpcLevelList, ""), EditorPeer::Npc,
                 TO_NPC_SET_LEVEL_LIST, ""},
        SendCase{"ClassNameAndScript", Content(EditorMode::ClassScript, "x = 1;\n", "door"), EditorPeer::Npc,
                 TO_NPC_SET_CLASS, EncodeStr1("door") + "\"x = 1;\""},
        SendCase{"WeaponSectionTextEndsWithTheSignAndDropsTrailingBlanks",
                 Content(EditorMode::WeaponScript, "a  \nb\t\n", "bow", "  bow.png "), EditorPeer::Npc,
                 TO_NPC_SET_WEAPON, EncodeStr1("bow") + EncodeStr1("bow.png") + "a\xA7" "b\xA7"},
        SendCase{"WeaponWithoutAFinalBreak", Content(EditorMode::WeaponScript, "a\nb", "bow", "i"),
                 EditorPeer::Npc, TO_NPC_SET_WEAPON, EncodeStr1("bow") + EncodeStr1("i") + "a\xA7" "b"},
        SendCase{"NpcScriptBehindItsNumber", Content(EditorMode::NpcScript, "say hi\n", "Bob", {}, 70000),
                 EditorPeer::Npc, TO_NPC_SET_NPC_SCRIPT, EncodeNum3(70000) + "\"say hi\""},
        SendCase{"NpcFlagsBehindItsNumber", Content(EditorMode::NpcFlags, "a=1\nb=2", "Bob", {}, 5),
                 EditorPeer::Npc, TO_NPC_SET_NPC_FLAGS, EncodeNum3(5) + "a=1,b=2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shared by the two suites whose contents produce no request; which of the two outcomes is due
// depends on the suite.
struct QuietCase {
    const char* name;
    EditorContent content;
};

class EditorSendsNothing : public testing::TestWithParam<QuietCase> {};

TEST_P(EditorSendsNothing, ForADumpThatIsSavedInstead) {
    // Kept apart from a refusal, so that the caller has no message to show in these modes.
    EXPECT_TRUE(std::holds_alternative<NothingToSend>(BuildEditorRequest(GetParam().content)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorSendsNothing,
    testing::Values(QuietCase{"NpcAttributes", Content(EditorMode::NpcAttributes, "a")},
                    QuietCase{"LevelAttributes", Content(EditorMode::LevelAttributes, "a")}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line is two bytes, "f" and a line break, so the count sets both the number of flags and the
// size of a script.
std::string ManyLines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "f\n";
    return text;
}

class EditorRefuses : public testing::TestWithParam<QuietCase> {};

// Cut to fit, these would change another flag, class or weapon than the one shown; the
// others have no one to go to. Each says so rather than leave the user guessing.
TEST_P(EditorRefuses, TextsTheirFormCannotCarryOrThatHaveNoOneToGoTo) {
    const EditorSendOutcome outcome = BuildEditorRequest(GetParam().content);
    const auto* refusal = std::get_if<EditorRefusal>(&outcome);
    ASSERT_NE(refusal, nullptr);
    // The user has to learn that the edit did not go out, so this phrase belongs in the text of
    // any new refusal as well.
    EXPECT_NE(refusal->text.find("nothing was sent"), std::string::npos);
}

// The limits are 223 characters for a Str1 and 16,383 for a Num2, and the cases lie one above. A
// script is measured in its section form: 8,192 lines of "f" and a one-byte line sign make 16,384
// bytes. An image of blanks and tabs is empty once trimmed, so it counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorRefuses,
    testing::Values(
        QuietCase{"FlagOf224Characters", Content(EditorMode::ServerFlags, "a\n" + std::string(224, 'f'))},
        QuietCase{"MoreFlagsThanANum2Counts", Content(EditorMode::ServerFlags, ManyLines(16384))},
        QuietCase{"ClassNameOf224Characters", Content(EditorMode::ClassScript, "a", std::string(224, 'c'))},
        QuietCase{"WeaponNameOf224Characters",
                  Content(EditorMode::WeaponScript, "a", std::string(224, 'w'), "i.png")},
        QuietCase{"ImageOf224Characters", Content(EditorMode::WeaponScript, "a", "bow", std::string(224, 'i'))},
        // The reply carries the script behind a Num2 length; the next open would show a cut copy.
        QuietCase{"WeaponScriptOf16384Bytes",
                  Content(EditorMode::WeaponScript, std::string(16384, 's'), "bow", "i.png")},
        QuietCase{"WeaponScriptWhoseSectionTextPassesTheLimit",
                  Content(EditorMode::WeaponScript, ManyLines(8192), "bow", "i.png")},
        QuietCase{"WeaponWithoutImage", Content(EditorMode::WeaponScript, "a", "bow", "")},
        QuietCase{"WeaponWithABlankImage", Content(EditorMode::WeaponScript, "a", "bow", " \t ")},
        QuietCase{"NpcScriptWithoutNpc", Content(EditorMode::NpcScript, "a", "Bob")},
        QuietCase{"NpcFlagsWithoutNpc", Content(EditorMode::NpcFlags, "a", "Bob")}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refused 16,384 bytes. Without line breaks or trailing blanks the script
// goes out unchanged, so its length is the one that was typed.
TEST(WeaponScript, OfTheLargestLengthANum2CarriesIsSent) {
    const EditorSendOutcome outcome =
        BuildEditorRequest(Content(EditorMode::WeaponScript, std::string(16383, 's'), "bow", "i.png"));
    const auto* request = std::get_if<EditorRequest>(&outcome);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->payload, EncodeStr1("bow") + EncodeStr1("i.png") + std::string(16383, 's'));
}

TEST(FlagListText, CarriesTheLargestListItsFormAllows) {
    const std::optional<std::string> payload = FlagListText(Lines(16383, "f"));
    // An empty optional stands for a list the form cannot carry. Here the two count bytes and
    // 16,383 entries of two bytes, length and "f", make 32,768 bytes.
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(payload->substr(0, 2), EncodeNum2(16383));
    EXPECT_EQ(payload->size(), 2u + 16383u * 2u);
}

} // namespace
