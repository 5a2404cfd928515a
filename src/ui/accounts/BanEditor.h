#pragma once

// The local ban editor: whether the server bans one account, and why.

#include <QWidget>
#include <string>
#include <string_view>

struct AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class BanEditor final : public QWidget {
    Q_OBJECT

public:
    explicit BanEditor(AppContext& context, QWidget* parent = nullptr);

    void showBan(const std::string& account, bool banned, std::string_view reasons);
    void ApplyBan();
    void Button2Click();

    const std::string& EditedAccount() const { return editedAccount; }

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QLabel* Label1;
    QPlainTextEdit* ReasonsView;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    AppContext& m_context;
    // The name as received; the one sent back, whatever the user does.
    std::string editedAccount;
};
