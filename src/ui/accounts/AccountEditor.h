#pragma once

// The editor of one account of the game server's account database; it also makes new
// accounts. It holds the record it shows until it hides.

#include <QDialog>
#include <memory>

struct AccountRecord;
class GameSender;
class QCheckBox;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QTextEdit;
class UiServices;

class AccountEditor final : public QDialog {
    Q_OBJECT

public:
    AccountEditor(GameSender& sender, UiServices& services, QWidget* parent = nullptr);
    ~AccountEditor() override;

    void showAccount(std::unique_ptr<AccountRecord> record, bool isNewRecord);
    // A new account with the defaults: empty texts, no flags, level 0, every world.
    void showNewAccount();
    // "&Apply": adds or stores the account and hides; what cannot be sent keeps the edits.
    void applyAccount();

    const AccountRecord* editedRecord() const { return m_editedRecord.get(); }
    bool isNewRecord() const { return m_isNew; }

    QLineEdit* nameEdit() const { return m_nameEdit; }
    QLineEdit* passwordEdit() const { return m_passwordEdit; }
    QLineEdit* emailEdit() const { return m_emailEdit; }
    QLineEdit* adminLevelEdit() const { return m_adminLevelEdit; }
    QLineEdit* adminWorldsEdit() const { return m_adminWorldsEdit; }
    QCheckBox* bannedBox() const { return m_bannedBox; }
    QCheckBox* loadOnlyBox() const { return m_loadOnlyBox; }
    QLineEdit* banTimeEdit() const { return m_banTimeEdit; }
    QTextEdit* banReasonView() const { return m_banReasonView; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    GameSender& m_sender;
    UiServices& m_services;
    QLineEdit* m_nameEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_emailEdit;
    QLineEdit* m_adminLevelEdit;
    QLineEdit* m_adminWorldsEdit;
    QCheckBox* m_bannedBox;
    QCheckBox* m_loadOnlyBox;
    QLineEdit* m_banTimeEdit;
    QTextEdit* m_banReasonView;
    QPushButton* m_applyButton;
    QPushButton* m_closeButton;

    std::unique_ptr<AccountRecord> m_editedRecord;
    bool m_isNew = false;
};
