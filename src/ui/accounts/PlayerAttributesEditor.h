#pragma once

// The editor of what the game server stores for an account's player: the attribute
// list, the NPC script flags, the opened chests and the weapons. It holds the record
// of the last reply until it hides, and sends the edited record back on "&Apply".

#include "core/StoredAttributes.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AppContext;
struct AccountAttributes;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHideEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Player;

class PlayerAttributesEditor final : public QWidget {
    Q_OBJECT

public:
    explicit PlayerAttributesEditor(AppContext& context, QWidget* parent = nullptr);
    ~PlayerAttributesEditor() override;

    void showAccountAttributes(std::unique_ptr<AccountAttributes> record);
    void SendAccountAttributes();
    void Button3Click();

    const AccountAttributes* shownRecord() const { return m_record.get(); }

    QGroupBox* StatsGroup;
    QGroupBox* LookGroup;
    QGroupBox* PropertiesGroup;
    QLineEdit* Edit1;
    QLineEdit* Edit17;
    QLineEdit* Edit24;
    QLineEdit* Edit25;
    QLineEdit* Edit26;
    QLineEdit* Edit9;
    QLineEdit* Edit12;
    QLineEdit* Edit15;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QComboBox* ComboBox5;
    QLineEdit* Edit18;
    QLineEdit* Edit19;
    QLineEdit* Edit20;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit21;
    QLineEdit* Edit16;
    QLineEdit* Edit5;
    QLineEdit* Edit8;
    QLineEdit* Edit7;
    QLineEdit* Edit6;
    QLineEdit* Edit10;
    QLineEdit* Edit13;
    QLineEdit* Edit11;
    QLineEdit* Edit14;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox3;
    QListWidget* ListView1;
    QPushButton* Button3;
    QPlainTextEdit* WeaponsText;
    QPlainTextEdit* FlagsText;
    QPushButton* Button1;
    QPushButton* Button2;

    // The working copy of the record's opened chests; the rows show its entries of two bytes or more.
    std::vector<std::string> shownChests;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateStats();
    void CreateLook();
    void CreateProperties();
    void FillForm(const StoredAttributeForm& form);
    // Nothing after a "Warning" box for a character that cannot be sent.
    std::optional<StoredAttributeForm> TypedForm();
    // Each text field with the form value it shows.
    std::array<std::pair<QLineEdit*, std::string StoredAttributeForm::*>, 18> FormFields() const;
    Player DecodedScratch(const std::string& attributeText) const;
    // Skin, coat, sleeves, shoes, belt: the order of the colour attribute.
    std::array<QComboBox*, 5> ColourBoxes() const;

    AppContext& m_context;
    std::unique_ptr<AccountAttributes> m_record;
};
