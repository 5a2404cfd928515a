#pragma once

// The way back for a journal row whose before is known: the server is asked for the
// value as it is now; where that is still the row's after, the difference is shown and
// OK sends the before through the editor's own rules; where someone changed it since,
// all three are shown and the question says so. A revert is a row of its own.

#include "core/ActionJournal.h"
#include "protocol/AccountAttributes.h"
#include "protocol/EditorMode.h"
#include "session/GameSession.h"

#include <QDialog>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

class DifferenceView;
class QLabel;
class QPushButton;
class ServerNpc;
class UiServices;

class RevertDialog final : public QDialog {
    Q_OBJECT

public:
    explicit RevertDialog(QWidget* parent = nullptr);
    // changedSince: the server's value is no longer the row's after. note: what the
    // revert cannot put back, or empty.
    void showRevert(const JournalEntry& entry, const QString& current, bool changedSince,
                    const QString& note);

    QLabel* questionLabel() const { return m_question; }
    DifferenceView* sinceView() const { return m_since; }
    DifferenceView* revertView() const { return m_revert; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_question;
    QLabel* m_sinceTitle;
    DifferenceView* m_since;
    DifferenceView* m_revert;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

class JournalReverter final : public QObject {
    Q_OBJECT

public:
    JournalReverter(GameSession& session, ActionJournal& journal, UiServices& services,
                    QWidget* dialogParent);
    ~JournalReverter() override;

    // The kinds the way back knows: account, attributes, comments, ban and rights edits,
    // the server's flags, options and folder configuration, the NPC server's scripts, NPC
    // flags and level list.
    static bool canRevert(const JournalEntry& entry);
    // The row was written in this reverter's session: the same game server of the same
    // list server.
    bool handles(const JournalEntry& entry) const;
    // Asks the server for the value now; false (with the reason told) when it cannot.
    bool revert(const JournalEntry& entry);

    RevertDialog* dialog() const { return m_dialog; }

signals:
    // The before went to the server.
    void reverted(const JournalEntry& entry);

private:
    // A revert between its question and the user's answer.
    struct Pending {
        JournalEntry entry;
        JournalQuestion question;
        // Known once the server answered.
        QString current;
        // What the value now holds beyond its text: the stored attributes the edited
        // ones go over, a weapon's image.
        AccountAttributes currentAttributes;
        std::string weaponImage;
    };
    struct Request {
        TargetServer server = TargetServer::Game;
        int id = 0;
        std::string payload;
    };

    void answered(const JournalQuestion& question, const JournalAnswer& answer);
    void onAccepted();
    // The message that sends the before; nothing, with the reason told, when it cannot go.
    std::optional<Request> requestOfBefore(const Pending& pending);
    // The number of the one NPC of this name; nothing, with the reason told, when there is none or several.
    std::optional<std::int32_t> npcNamed(const QString& name);
    void warn(const QString& text);

    GameSession& m_session;
    ActionJournal& m_journal;
    UiServices& m_services;
    RevertDialog* m_dialog;
    QTimer m_answerTimeout;
    std::optional<Pending> m_pending;
    bool m_answered = false;
};
