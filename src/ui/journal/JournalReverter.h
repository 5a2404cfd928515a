#pragma once

// The way back for a journal row whose before is known: the server is asked for the
// value as it is now; where that is still the row's after, the difference is shown and
// OK sends the before through the editor's own rules; where someone changed it since,
// all three are shown and the question says so. A revert is a row of its own.

#include "core/ActionJournal.h"
#include "protocol/EditorMode.h"

#include <QDialog>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

class DifferenceView;
class GameSession;
class QLabel;
class QPushButton;
class ServerNpc;
class UiServices;

class RevertDialog final : public QDialog {
    Q_OBJECT

public:
    explicit RevertDialog(QWidget* parent = nullptr);
    // changedSince: the server's value is no longer the row's after.
    void showRevert(const JournalEntry& entry, const QString& current, bool changedSince);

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

    // The kinds the way back knows: comments, ban, rights, the server's flags, options
    // and folder configuration.
    static bool canRevert(const JournalEntry& entry);
    // Asks the server for the value now; false (with the reason told) when it cannot.
    bool revert(const JournalEntry& entry);

    RevertDialog* dialog() const { return m_dialog; }

signals:
    // The before went to the server.
    void reverted(const JournalEntry& entry);

private:
    void answered(const QString& current);
    void onAccepted();
    std::optional<std::string> payloadOfBefore(int& id) const;

    GameSession& m_session;
    ActionJournal& m_journal;
    UiServices& m_services;
    RevertDialog* m_dialog;
    QTimer m_answerTimeout;
    std::optional<JournalEntry> m_pending;
    QString m_current;
};
