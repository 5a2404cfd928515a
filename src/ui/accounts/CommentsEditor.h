#pragma once

// The comments editor: the free-text comments the server keeps for one account.

#include <QDialog>
#include <string>
#include <string_view>

class GameSender;
class QPlainTextEdit;
class QPushButton;
class UiServices;

class CommentsEditor final : public QDialog {
    Q_OBJECT

public:
    CommentsEditor(GameSender& sender, UiServices& services, QWidget* parent = nullptr);

    void showComments(const std::string& account, std::string_view comments);
    // "&Apply": sends the comments and hides; a send that cannot go keeps the edits.
    void applyComments();

    const std::string& editedAccount() const { return m_editedAccount; }
    QPlainTextEdit* commentsView() const { return m_commentsView; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    GameSender& m_sender;
    UiServices& m_services;
    QPlainTextEdit* m_commentsView;
    QPushButton* m_applyButton;
    QPushButton* m_cancelButton;
    // The name as received; the one sent back, whatever the user does.
    std::string m_editedAccount;
};
