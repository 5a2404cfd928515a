#pragma once

// The weapons window: the weapon names of the NPC server's last list, and the
// requests to open or delete one. Only a new list changes the rows.

#include "core/NameListModel.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class NameListView;
class NpcSender;
class UiServices;

class WeaponsWindow final : public QWidget {
    Q_OBJECT

public:
    WeaponsWindow(NpcSender& npcSender, UiServices& services, QWidget* parent = nullptr);
    ~WeaponsWindow() override;

    // Sorts the names without regard to case, replaces the rows and shows the window.
    void showWeaponList(std::vector<std::string> names);
    std::optional<std::string> selectedName() const;

    const NameListModel& model() const { return m_model; }

signals:
    // kind: AddClassDialog::WeaponKind.
    void addDialogRequested(int kind);

private:
    void onAddClicked();
    void onDeleteClicked();
    void requestSelectedWeapon();

    NpcSender& m_npcSender;
    UiServices& m_services;
    NameListModel m_model;
    NameListView* m_nameList;
};
