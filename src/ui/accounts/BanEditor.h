#pragma once

// The local ban editor: whether the server bans one account, and why.

#include <QDialog>
#include <string>
#include <string_view>

class GameSender;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class UiServices;

class BanEditor final : public QDialog {
    Q_OBJECT

public:
    BanEditor(GameSender& sender, UiServices& services, QWidget* parent = nullptr);

    void showBan(const std::string& account, bool banned, std::string_view reasons);
    // "&Apply": sends the flag and the reasons and hides; a send that cannot go keeps the edits.
    void applyBan();

    const std::string& editedAccount() const { return m_editedAccount; }
    QCheckBox* bannedBox() const { return m_bannedBox; }
    QPlainTextEdit* reasonsView() const { return m_reasonsView; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    GameSender& m_sender;
    UiServices& m_services;
    QCheckBox* m_bannedBox;
    QPlainTextEdit* m_reasonsView;
    QPushButton* m_applyButton;
    QPushButton* m_cancelButton;
    // The name as received; the one sent back, whatever the user does.
    std::string m_editedAccount;
};
