#pragma once

// The comments editor: the free-text comments the server keeps for one account.

#include <QWidget>
#include <string>
#include <string_view>

struct AppContext;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class CommentsEditor final : public QWidget {
    Q_OBJECT

public:
    explicit CommentsEditor(AppContext& context, QWidget* parent = nullptr);

    void showComments(const std::string& account, std::string_view comments);
    void ApplyComments();
    void Button2Click();

    const std::string& EditedAccount() const { return editedAccount; }

    QGroupBox* GroupBox1;
    QPlainTextEdit* CommentsView;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    AppContext& m_context;
    // The name as received; the one sent back, whatever the user does.
    std::string editedAccount;
};
