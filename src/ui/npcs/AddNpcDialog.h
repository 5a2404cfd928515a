#pragma once

// The add-NPC dialog: the seven texts of a new NPC, sent as typed. The NPC gets its
// row only when the NPC server reports it.

#include <QWidget>

struct AppContext;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QShowEvent;

class AddNpcDialog final : public QWidget {
    Q_OBJECT

public:
    explicit AddNpcDialog(AppContext& context, QWidget* parent = nullptr);
    ~AddNpcDialog() override;

    void Button1Click();
    void Button2Click();

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_context;
};
