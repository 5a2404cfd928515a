#pragma once

// One staff action as the journal keeps it, the kinds of action, and the filter the
// journal's readers (the window, the text editor's versions, admora-cli) ask with.

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

enum class JournalKind {
    Toall,
    PrivateMessage,
    AdminMessage,
    Warp,
    Disconnect,
    Reset,
    Status,
    AccountEdit,
    RightsEdit,
    CommentsEdit,
    BanEdit,
    AttributesEdit,
    AccountCreated,
    AccountDeleted,
    FileUpload,
    FileDownload,
    FileDelete,
    FileRename,
    FileMove,
    FolderCreated,
    ServerFlags,
    ServerOptions,
    FolderConfiguration,
    NpcScript,
    NpcFlags,
    LevelList,
    NpcAdded,
    NpcRemoved,
    NpcWarped,
    ClassChanged,
    WeaponChanged,
    Revert,
};

// Every kind once, in the order the window's kind filter lists them.
const std::vector<JournalKind>& AllJournalKinds();
// The stable key a row stores and `admora-cli journal --kind` takes: "toall", "ban", "npc-script".
QString JournalKindKey(JournalKind kind);
std::optional<JournalKind> JournalKindFromKey(const QString& key);
// What a person reads in the window, through tr().
QString JournalKindCaption(JournalKind kind);

struct JournalEntry {
    // The store's own number, larger for later rows of one store; 0 before it is stored.
    std::int64_t id = 0;
    // Made by the writer, unique across every client: a row sent twice to the shared
    // journal is kept once.
    QString uid;
    std::int64_t utcMilliseconds = 0;
    QString account;
    QString nickname;
    QString listServer;
    QString gameServer;
    JournalKind kind = JournalKind::Toall;
    // A player id, an account, a nickname, a file path or an NPC; what the action was on.
    QString target;
    QString summary;
    std::optional<QString> before;
    std::optional<QString> after;
    // Who the shared journal's server says wrote the row (its database role); empty in
    // the journal of one client.
    QString writtenBy;

    bool operator==(const JournalEntry&) const = default;
};

// Empty fields filter nothing. Texts compare without regard to case (A to Z).
struct JournalFilter {
    // Matches the game server or the list server exactly.
    QString server;
    std::vector<JournalKind> kinds;
    // Part of the target, or the whole of it (letter case too) when exactTarget is set.
    QString target;
    bool exactTarget = false;
    // Part of the summary, the target, the account or the nickname.
    QString text;
    // Inclusive bounds, UTC milliseconds.
    std::optional<std::int64_t> fromUtcMilliseconds;
    std::optional<std::int64_t> toUtcMilliseconds;

    bool operator==(const JournalFilter&) const = default;
    bool isEmpty() const { return *this == JournalFilter(); }
};

// A filter as SQL: a condition over the journal table's columns with "?" for every value,
// and the values in order. Outside input only ever travels in values.
using JournalValue = std::variant<QString, std::int64_t>;
struct JournalCondition {
    QString sql;
    std::vector<JournalValue> values;
};
JournalCondition BuildJournalCondition(const JournalFilter& filter);

// A LIKE pattern that finds the text anywhere, with "\" as the escape character.
QString ContainsPattern(const QString& text);

// Rows are kept this long unless the options say otherwise.
inline constexpr int kDefaultJournalRetentionDays = 365;
