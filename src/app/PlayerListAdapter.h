#pragma once

// The player list window as the main window and the options dialog see it: the
// window the program's windows hold when it is asked, and while there is none, the
// rows go nowhere and the status is the first entry.

#include "ui/main/PlayerListLink.h"

#include <QObject>

struct ProgramParts;

class PlayerListAdapter final : public QObject, public PlayerListLink {
    Q_OBJECT

public:
    PlayerListAdapter(const ProgramParts& windows, QObject* owner);

    void addRow(Player& player) override;
    void refreshRow(Player& player, int aspect) override;
    void removeRow(Player& player) override;
    void clearRows() override;
    void sortIfMarked() override;
    bool isShown() const override;
    void setAway(bool away) override;
    int ownStatus() const override;
    bool openFirstPendingMessages() override;

private:
    const ProgramParts& m_windows;
};
