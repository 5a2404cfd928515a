#pragma once

// The player list window as the session sees it: the window the program's windows
// hold when it is asked, and while there is none, the rows go nowhere.

#include "session/GameSession.h"

#include <QObject>

struct ProgramParts;

class PlayerListAdapter final : public QObject, public PlayerRows {
    Q_OBJECT

public:
    PlayerListAdapter(const ProgramParts& windows, QObject* owner);

    void addRow(Player& player) override;
    void refreshRow(Player& player, int aspect) override;
    void removeRow(Player& player) override;
    void clearRows() override;
    void sortIfMarked() override;

private:
    const ProgramParts& m_windows;
};
