#pragma once

// The rights editor: the staff rights bits of one account, its IP range and its
// folder rights, as the server sent them; "&Apply" sends them back.

#include "protocol/RightsBits.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class RightsEditor final : public QWidget {
    Q_OBJECT

public:
    explicit RightsEditor(AppContext& context, QWidget* parent = nullptr);

    void showRights(const std::string& account, std::uint32_t rightBits, std::string_view ipRange,
                    std::string_view folderRights);
    void ApplyPreset(int level);
    void ApplyRights();
    void Button2Click();

    // The bits of the checked boxes.
    std::uint32_t CheckedRights() const;
    const std::string& EditedAccount() const { return editedAccount; }

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    // CheckBoxes[i] is CheckBox(i + 1), the box of bit i.
    std::array<QCheckBox*, kRightBitCount> CheckBoxes;
    QLabel* Label3;
    // Button3 to Button6: presets 1 to 4.
    std::array<QPushButton*, kPresetCount> PresetButtons;
    QGroupBox* GroupBox2;
    QPlainTextEdit* RichEdit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    AppContext& m_context;
    // The name as received; the one sent back, whatever the user does.
    std::string editedAccount;
};
