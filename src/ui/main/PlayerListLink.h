#pragma once

// What the session asks of the player list: the rows of the players, the own
// status box, and the waiting private messages the tray's double click opens.
// The program start hands the player list through it to the main window and to
// the options dialog, so that neither knows the window.

class Player;

class PlayerListLink {
public:
    virtual ~PlayerListLink() = default;
    virtual void addRow(Player& player) = 0;
    // aspect: a PlayerAspect value.
    virtual void refreshRow(Player& player, int aspect) = 0;
    virtual void removeRow(Player& player) = 0;
    // Before the records the rows point at are freed.
    virtual void clearRows() = 0;
    // After every received block: sorts again when shown and marked for it.
    virtual void sortIfMarked() = 0;
    virtual bool isShown() const = 0;
    virtual void setAway(bool away) = 0;
    // The index of the own status box's entry.
    virtual int ownStatus() const = 0;
    // False when no row has waiting messages.
    virtual bool openFirstPendingMessages() = 0;
};
