#pragma once

// The journal of one session: who is logged in where, stamped on every row it records
// into its store.

#include "core/ActionJournal.h"
#include "core/JournalStore.h"

#include <functional>

class Clock;

struct JournalProfile {
    QString account;
    QString nickname;
    QString listServer;
    QString gameServer;
};

class SessionJournal final : public ActionJournal {
public:
    // store: used on the thread that records; null when there is no journal at all.
    // profile: who is logged in where at the moment of a row.
    SessionJournal(JournalStore* store, const Clock& clock, std::function<JournalProfile()> profile);
    // With the profile set by setProfile, for a run of one login (admora-cli).
    SessionJournal(JournalStore* store, const Clock& clock);
    void setProfile(const JournalProfile& profile) { m_fixedProfile = profile; }
    SessionJournal(const SessionJournal&) = delete;
    SessionJournal& operator=(const SessionJournal&) = delete;
    // Called after each row that was written, so an open Journal window can show it.
    void setRecordedCallback(std::function<void()> recorded) { m_recorded = std::move(recorded); }

    void record(const JournalAction& action) override;
    std::vector<JournalEntry> versions(JournalKind kind, const QString& target) override;

private:
    JournalStore* m_store;
    const Clock& m_clock;
    std::function<JournalProfile()> m_profile;
    JournalProfile m_fixedProfile;
    std::function<void()> m_recorded;
};
