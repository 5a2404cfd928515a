/*
 * Stamps each staff action with the time and the current login, appends it to the journal store
 * and tells a listener once the row is written. Earlier rows of one target are read back from the
 * same store, narrowed to the game server of the current profile. Without a store, recording does
 * nothing and a query comes back empty.
 */
#include "core/SessionJournal.h"

#include "core/Clock.h"

std::optional<JournalKind> JournalKindOfEditorText(EditorMode mode) {
    switch (mode) {
    case EditorMode::ServerFlags:
        return JournalKind::ServerFlags;
    case EditorMode::ServerOptions:
        return JournalKind::ServerOptions;
    case EditorMode::FolderConfiguration:
        return JournalKind::FolderConfiguration;
    case EditorMode::ClassScript:
        return JournalKind::ClassChanged;
    case EditorMode::WeaponScript:
        return JournalKind::WeaponChanged;
    case EditorMode::NpcScript:
        return JournalKind::NpcScript;
    case EditorMode::NpcFlags:
        return JournalKind::NpcFlags;
    case EditorMode::NpcLevelList:
        return JournalKind::LevelList;
    // The attribute editors get no kind here, so the caller receives nullopt for them.
    case EditorMode::NpcAttributes:
    case EditorMode::LevelAttributes:
        break;
    }
    return std::nullopt;
}

SessionJournal::SessionJournal(JournalStore* store, const Clock& clock,
                               std::function<JournalProfile()> profile)
    : m_store(store), m_clock(clock), m_profile(std::move(profile)) {}

// The lambda reads m_fixedProfile through this at each call, so a later setProfile shows in the
// rows that follow. A copy would still read the first object's profile, which is why copying must
// stay deleted.
SessionJournal::SessionJournal(JournalStore* store, const Clock& clock)
    : m_store(store), m_clock(clock), m_profile([this] { return m_fixedProfile; }) {}

void SessionJournal::record(const JournalAction& action) {
    if (m_store == nullptr)
        return;
    const JournalProfile profile = m_profile();
    JournalEntry entry;
    entry.utcMilliseconds = m_clock.UtcMillisecondsNow();
    entry.account = profile.account;
    entry.nickname = profile.nickname;
    entry.listServer = profile.listServer;
    entry.gameServer = profile.gameServer;
    entry.kind = action.kind;
    entry.target = action.target;
    entry.summary = action.summary;
    entry.before = action.before;
    entry.after = action.after;
    // The listener hears only of rows the store accepted; setting no callback is allowed.
    if (m_store->append(entry) && m_recorded)
        m_recorded();
}

std::vector<JournalEntry> SessionJournal::versions(JournalKind kind, const QString& target) {
    if (m_store == nullptr)
        return {};
    JournalFilter filter;
    filter.kinds = {kind};
    filter.target = target;
    filter.exactTarget = true;
    filter.server = m_profile().gameServer;
    return QueryJournal(*m_store, filter, JournalOrder::NewestFirst);
}
