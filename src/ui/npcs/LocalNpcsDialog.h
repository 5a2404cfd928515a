#pragma once

// The level dialog: asks the NPC server for the attributes of the NPCs of one level.

#include <QDialog>

class NpcSender;
class QLineEdit;
class UiServices;

class LocalNpcsDialog final : public QDialog {
    Q_OBJECT

public:
    LocalNpcsDialog(NpcSender& npcSender, UiServices& services, QWidget* parent = nullptr);
    ~LocalNpcsDialog() override;

private:
    void onGetAttributesClicked();

    NpcSender& m_npcSender;
    UiServices& m_services;
    QLineEdit* m_levelEdit;
};
