#pragma once

// The editor of one account of the game server's account database; it also makes new
// accounts. It holds the record it shows until it hides.

#include <QWidget>
#include <memory>

struct AppContext;
struct TServerAccount;
class QCheckBox;
class QGroupBox;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TEditAccount final : public QWidget {
    Q_OBJECT

public:
    explicit TEditAccount(AppContext& context, QWidget* parent = nullptr);
    ~TEditAccount() override;

    void ShowAccount(std::unique_ptr<TServerAccount> record, bool isNewRecord);
    void ApplyAccount();

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLineEdit* Edit6;
    QTextEdit* BanReasonView;
    QPushButton* Button1;
    QPushButton* Button2;

    std::unique_ptr<TServerAccount> editedRecord;
    bool isNew = false;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    AppContext& m_context;
};
