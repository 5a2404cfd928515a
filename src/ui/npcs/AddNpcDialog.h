#pragma once

// The add-NPC dialog: the seven texts of a new NPC, sent as typed. The NPC gets its
// row only when the NPC server reports it.

#include <QDialog>

class NpcRoster;
class NpcSender;
class QComboBox;
class QLineEdit;
class QShowEvent;
class UiServices;

class AddNpcDialog final : public QDialog {
    Q_OBJECT

public:
    AddNpcDialog(NpcSender& npcSender, const NpcRoster& npcs, UiServices& services, QWidget* parent = nullptr);
    ~AddNpcDialog() override;

    // Shown, in front, with the focus.
    void showAndActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onAddClicked();

    NpcSender& m_npcSender;
    const NpcRoster& m_npcs;
    UiServices& m_services;
    QLineEdit* m_nameEdit;
    QLineEdit* m_idEdit;
    QComboBox* m_typeCombo;
    QLineEdit* m_scripterEdit;
    QLineEdit* m_levelEdit;
    QLineEdit* m_xEdit;
    QLineEdit* m_yEdit;
};
