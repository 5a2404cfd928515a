#pragma once

// What a window or the session hands the journal when a staff action's send is queued,
// and the versions of a text it asks back for. The journal itself fills in when, who and
// where; a row that cannot be written never stops the action.

#include "core/JournalEntry.h"
#include "protocol/EditorMode.h"

#include <QString>
#include <optional>
#include <vector>

struct JournalAction {
    JournalKind kind = JournalKind::Toall;
    QString target;
    QString summary;
    // The value the editor loaded, and the one it sent, where they are known.
    std::optional<QString> before;
    std::optional<QString> after;
};

class ActionJournal {
public:
    virtual ~ActionJournal() = default;
    virtual void record(const JournalAction& action) = 0;
    // The rows of this kind on exactly this target, on the game server of the session,
    // newest first.
    virtual std::vector<JournalEntry> versions(JournalKind kind, const QString& target) = 0;
};

// The kind under which the text editor's sends of a mode are kept; none for the dumps,
// which are only read.
std::optional<JournalKind> JournalKindOfEditorText(EditorMode mode);
