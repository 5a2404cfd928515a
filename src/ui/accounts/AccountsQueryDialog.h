#pragma once

// The query dialog of the accounts list: a name pattern and a condition, both the
// server's to understand; the answer fills the accounts list.

#include <QWidget>

struct AppContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class AccountsQueryDialog final : public QWidget {
    Q_OBJECT

public:
    explicit AccountsQueryDialog(AppContext& context, QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit2;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_context;
};
