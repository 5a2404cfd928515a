#pragma once

// The editor of one account of the game server's account database; it also makes new
// accounts. It holds the record it shows until it hides.

#include <QWidget>
#include <memory>

struct AppContext;
struct AccountRecord;
class QCheckBox;
class QGroupBox;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QTextEdit;

class AccountEditor final : public QWidget {
    Q_OBJECT

public:
    explicit AccountEditor(AppContext& context, QWidget* parent = nullptr);
    ~AccountEditor() override;

    void showAccount(std::unique_ptr<AccountRecord> record, bool isNewRecord);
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

    std::unique_ptr<AccountRecord> editedRecord;
    bool isNew = false;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    AppContext& m_context;
};
