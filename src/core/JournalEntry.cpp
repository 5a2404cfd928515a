/*
 * Ties each journal kind to a stable key and a translatable caption, and turns a journal filter
 * into an SQL condition. The lookups in both directions and the list of kinds read one constant
 * table, so a row there serves them all. The condition builder takes the kind keys from that table
 * and its search patterns from the pattern helper. It returns SQL text with question marks plus a
 * list of values, and the two must stay in step: the nth value belongs to the nth mark.
 */
#include "core/JournalEntry.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <utility>

namespace {

// The caption holds the untranslated source text; the translation happens at lookup, so the table
// can be constant and still follow the current language.
struct KindName {
    JournalKind kind;
    const char* key;
    const char* caption;
};

// The keys are stored in every journal and typed on command lines: they never change.
const std::array<KindName, 32> kKindNames{{
    {JournalKind::Toall, "toall", QT_TRANSLATE_NOOP("JournalKind", "Toall")},
    {JournalKind::PrivateMessage, "pm", QT_TRANSLATE_NOOP("JournalKind", "Private message")},
    {JournalKind::AdminMessage, "admin-message", QT_TRANSLATE_NOOP("JournalKind", "Admin message")},
    {JournalKind::Warp, "warp", QT_TRANSLATE_NOOP("JournalKind", "Warp")},
    {JournalKind::Disconnect, "disconnect", QT_TRANSLATE_NOOP("JournalKind", "Disconnect")},
    {JournalKind::Reset, "reset", QT_TRANSLATE_NOOP("JournalKind", "Reset")},
    {JournalKind::Status, "status", QT_TRANSLATE_NOOP("JournalKind", "Status")},
    {JournalKind::AccountEdit, "account", QT_TRANSLATE_NOOP("JournalKind", "Account edit")},
    {JournalKind::RightsEdit, "rights", QT_TRANSLATE_NOOP("JournalKind", "Rights edit")},
    {JournalKind::CommentsEdit, "comments", QT_TRANSLATE_NOOP("JournalKind", "Comments edit")},
    {JournalKind::BanEdit, "ban", QT_TRANSLATE_NOOP("JournalKind", "Ban edit")},
    {JournalKind::AttributesEdit, "attributes", QT_TRANSLATE_NOOP("JournalKind", "Attributes edit")},
    {JournalKind::AccountCreated, "account-created", QT_TRANSLATE_NOOP("JournalKind", "Account created")},
    {JournalKind::AccountDeleted, "account-deleted", QT_TRANSLATE_NOOP("JournalKind", "Account deleted")},
    {JournalKind::FileUpload, "upload", QT_TRANSLATE_NOOP("JournalKind", "File upload")},
    {JournalKind::FileDownload, "download", QT_TRANSLATE_NOOP("JournalKind", "File download")},
    {JournalKind::FileDelete, "file-delete", QT_TRANSLATE_NOOP("JournalKind", "File delete")},
    {JournalKind::FileRename, "file-rename", QT_TRANSLATE_NOOP("JournalKind", "File rename")},
    {JournalKind::FileMove, "file-move", QT_TRANSLATE_NOOP("JournalKind", "File move")},
    {JournalKind::FolderCreated, "folder-created", QT_TRANSLATE_NOOP("JournalKind", "Folder created")},
    {JournalKind::ServerFlags, "server-flags", QT_TRANSLATE_NOOP("JournalKind", "Server flags sent")},
    {JournalKind::ServerOptions, "server-options", QT_TRANSLATE_NOOP("JournalKind", "Server options sent")},
    {JournalKind::FolderConfiguration, "folder-config",
     QT_TRANSLATE_NOOP("JournalKind", "Folder configuration sent")},
    {JournalKind::NpcScript, "npc-script", QT_TRANSLATE_NOOP("JournalKind", "NPC script sent")},
    {JournalKind::NpcFlags, "npc-flags", QT_TRANSLATE_NOOP("JournalKind", "NPC flags sent")},
    {JournalKind::LevelList, "level-list", QT_TRANSLATE_NOOP("JournalKind", "Level list sent")},
    {JournalKind::NpcAdded, "npc-added", QT_TRANSLATE_NOOP("JournalKind", "NPC added")},
    {JournalKind::NpcRemoved, "npc-removed", QT_TRANSLATE_NOOP("JournalKind", "NPC removed")},
    {JournalKind::NpcWarped, "npc-warped", QT_TRANSLATE_NOOP("JournalKind", "NPC warped")},
    {JournalKind::ClassChanged, "class", QT_TRANSLATE_NOOP("JournalKind", "Class changed")},
    {JournalKind::WeaponChanged, "weapon", QT_TRANSLATE_NOOP("JournalKind", "Weapon changed")},
    {JournalKind::Revert, "revert", QT_TRANSLATE_NOOP("JournalKind", "Revert")},
}};

// Scans the table from the top. A kind without a row falls back to the first one, Toall, and would
// get the key "toall", so a new kind needs its own row.
const KindName& NameOf(JournalKind kind) {
    for (const KindName& name : kKindNames)
        if (name.kind == kind)
            return name;
    return kKindNames.front();
}

// lower() of SQLite and PostgreSQL agree on A to Z; the pattern is lowered the same way.
QString LowerAscii(const QString& text) {
    QString lowered = text;
    for (QChar& c : lowered)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return lowered;
}

} // namespace

// Lists the kinds in table order. The vector is built on the first call and lives until the
// program ends, so callers may keep the reference.
const std::vector<JournalKind>& AllJournalKinds() {
    static const std::vector<JournalKind> kinds = [] {
        std::vector<JournalKind> all;
        for (const KindName& name : kKindNames)
            all.push_back(name.kind);
        return all;
    }();
    return kinds;
}

QString JournalKindKey(JournalKind kind) {
    return QString::fromLatin1(NameOf(kind).key);
}

// The match is exact and case-sensitive: "pm" gives PrivateMessage, while "PM" or an empty key
// gives nullopt rather than a default kind.
std::optional<JournalKind> JournalKindFromKey(const QString& key) {
    for (const KindName& name : kKindNames)
        if (key == QLatin1String(name.key))
            return name.kind;
    return std::nullopt;
}

QString JournalKindCaption(JournalKind kind) {
    // The context "JournalKind" must equal the one in the table's QT_TRANSLATE_NOOP marks, or the
    // translation isn't found and the source text is shown.
    return QCoreApplication::translate("JournalKind", NameOf(kind).caption);
}

// Builds a LIKE pattern that finds the text anywhere, with its wildcards taken literally: "50%_A"
// becomes "%50\%\_a%". An empty text gives "%%", which matches any string.
QString ContainsPattern(const QString& text) {
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : LowerAscii(text)) {
        // The backslash is escaped too, since the queries name it as their ESCAPE character.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

// Each filter field that is set adds one part, and the parts are joined with AND. User text goes
// only into the values, never into the SQL.
JournalCondition BuildJournalCondition(const JournalFilter& filter) {
    JournalCondition condition;
    QStringList parts;
    const auto text = [&condition](const QString& value) { condition.values.emplace_back(value); };
    const auto number = [&condition](std::int64_t value) { condition.values.emplace_back(value); };
    if (!filter.server.isEmpty()) {
        parts << QStringLiteral("(lower(game_server) = ? OR lower(list_server) = ?)");
        text(LowerAscii(filter.server));
        // Bound twice because the part above has two marks.
        text(LowerAscii(filter.server));
    }
    // No kinds means no restriction on the kind. Three kinds give "kind IN (?,?,?)" and three
    // values.
    if (!filter.kinds.empty()) {
        QStringList marks;
        for (const JournalKind kind : filter.kinds) {
            marks << QStringLiteral("?");
            text(JournalKindKey(kind));
        }
        parts << QStringLiteral("kind IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    // An exact target is compared without lowering or wildcards, and applies even when empty: it
    // then selects rows whose target is the empty string.
    if (filter.exactTarget) {
        parts << QStringLiteral("target = ?");
        text(filter.target);
    } else if (!filter.target.isEmpty()) {
        parts << QStringLiteral("lower(target) LIKE ? ESCAPE '\\'");
        text(ContainsPattern(filter.target));
    }
    if (!filter.text.isEmpty()) {
        // The outer parentheses keep the ORs together when AND joins this part to others.
        parts << QStringLiteral(
            "(lower(summary) LIKE ? ESCAPE '\\' OR lower(target) LIKE ? ESCAPE '\\'"
            " OR lower(account) LIKE ? ESCAPE '\\' OR lower(nickname) LIKE ? ESCAPE '\\')");
        for (int i = 0; i < 4; ++i)
            text(ContainsPattern(filter.text));
    }
    // Tests whether a bound is present, not its value, so 0 is a valid bound. Both ends are
    // inclusive.
    if (filter.fromUtcMilliseconds) {
        parts << QStringLiteral("at_ms >= ?");
        number(*filter.fromUtcMilliseconds);
    }
    if (filter.toUtcMilliseconds) {
        parts << QStringLiteral("at_ms <= ?");
        number(*filter.toUtcMilliseconds);
    }
    // With no parts, "1=1" keeps the condition valid after a WHERE and lets every row through.
    condition.sql = parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
    return condition;
}
