#pragma once

// The editor of what the game server stores for an account's player: the attribute
// list, the NPC script flags, the opened chests and the weapons. It holds the record
// of the last reply until it hides, and sends the edited record back on "&Apply".
// Its controls carry object names (the member names without "m_") for tests.

#include "core/StoredAttributes.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AccountAttributes;
struct ClientSettings;
class GameSender;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHideEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Player;
class UiServices;

class PlayerAttributesEditor final : public QDialog {
    Q_OBJECT

public:
    PlayerAttributesEditor(GameSender& sender, UiServices& services, const ClientSettings& settings,
                           QWidget* parent = nullptr);
    ~PlayerAttributesEditor() override;

    void showAccountAttributes(std::unique_ptr<AccountAttributes> record);
    // "&Apply": sends the edited record and hides; what cannot be sent keeps the edits.
    void sendAccountAttributes();

    const AccountAttributes* shownRecord() const { return m_record.get(); }
    // The working copy of the record's opened chests; the rows show its entries of two bytes or more.
    const std::vector<std::string>& shownChests() const { return m_shownChests; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* createStats();
    QWidget* createLook();
    QWidget* createProperties();
    // "'fill' selected chests": the selected rows and their chests go; nothing is sent.
    void onFillChestsClicked();
    void fillForm(const StoredAttributeForm& form);
    // Nothing after a "Warning" box for a character that cannot be sent.
    std::optional<StoredAttributeForm> typedForm();
    // Each text field with the form value it shows.
    std::array<std::pair<QLineEdit*, std::string StoredAttributeForm::*>, 18> formFields() const;
    Player decodedScratch(const std::string& attributeText) const;

    GameSender& m_sender;
    UiServices& m_services;
    const ClientSettings& m_settings;

    QLineEdit* m_nameEdit;
    QLineEdit* m_lastIpEdit;
    QLineEdit* m_killsEdit;
    QLineEdit* m_deathsEdit;
    QLineEdit* m_onlineSecondsEdit;
    QLineEdit* m_ratingEdit;
    QLineEdit* m_ratingDeviationEdit;
    QLineEdit* m_headImageEdit;
    QLineEdit* m_bodyImageEdit;
    QLineEdit* m_animationEdit;
    // Skin, coat, sleeves, shoes, belt: the order of the colour attribute.
    std::array<QComboBox*, 5> m_colourBoxes;
    QLineEdit* m_levelEdit;
    QLineEdit* m_xEdit;
    QLineEdit* m_yEdit;
    QLineEdit* m_heartsEdit;
    QLineEdit* m_fullHeartsEdit;
    QLineEdit* m_apEdit;
    QLineEdit* m_mpEdit;
    QLineEdit* m_quarvinsEdit;
    QLineEdit* m_gloveEdit;
    QLineEdit* m_bombsEdit;
    QLineEdit* m_arrowsEdit;
    QLineEdit* m_swordPowerEdit;
    QLineEdit* m_swordImageEdit;
    QLineEdit* m_shieldPowerEdit;
    QLineEdit* m_shieldImageEdit;
    QCheckBox* m_maleBox;
    QCheckBox* m_weaponsEnabledBox;
    QCheckBox* m_spinAttackBox;
    QListWidget* m_chestList;
    QPushButton* m_fillChestsButton;
    QPlainTextEdit* m_weaponsText;
    QPlainTextEdit* m_flagsText;

    std::unique_ptr<AccountAttributes> m_record;
    std::vector<std::string> m_shownChests;
};
