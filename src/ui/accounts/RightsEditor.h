#pragma once

// The rights editor: the staff rights bits of one account, its IP range and its
// folder rights, as the server sent them; "&Apply" sends them back.

#include "protocol/RightsBits.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class GameSender;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class UiServices;

class RightsEditor final : public QDialog {
    Q_OBJECT

public:
    RightsEditor(GameSender& sender, UiServices& services, QWidget* parent = nullptr);

    void showRights(const std::string& account, std::uint32_t rightBits, std::string_view ipRange,
                    std::string_view folderRights);
    // Checks exactly the boxes of a preset level 1 to 4; nothing is sent.
    void applyPreset(int level);
    // "&Apply": sends the rights and hides; what cannot be sent keeps the edits.
    void applyRights();

    // The bits of the checked boxes.
    std::uint32_t checkedRights() const;
    const std::string& editedAccount() const { return m_editedAccount; }

    QLineEdit* accountEdit() const { return m_accountEdit; }
    QLineEdit* ipRangeEdit() const { return m_ipRangeEdit; }
    QCheckBox* rightBox(int bit) const { return m_rightBoxes.at(static_cast<std::size_t>(bit)); }
    QAbstractButton* presetButton(int level) const { return m_presetButtons.at(static_cast<std::size_t>(level - 1)); }
    QPlainTextEdit* folderRightsView() const { return m_folderRightsView; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    GameSender& m_sender;
    UiServices& m_services;
    QLineEdit* m_accountEdit;
    QLineEdit* m_ipRangeEdit;
    // The box of bit i at i.
    std::array<QCheckBox*, kRightBitCount> m_rightBoxes;
    // Presets 1 to 4.
    std::array<QAbstractButton*, kPresetCount> m_presetButtons;
    QPlainTextEdit* m_folderRightsView;
    QPushButton* m_applyButton;
    QPushButton* m_cancelButton;
    // The name as received; the one sent back, whatever the user does.
    std::string m_editedAccount;
};
