#pragma once

// The name of a new class or weapon; its script is written and sent in the text editor.

#include <QWidget>

struct AppContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AddClassDialog final : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClassKind = 0;
    static constexpr int WeaponKind = 1;

    explicit AddClassDialog(AppContext& context, QWidget* parent = nullptr);
    ~AddClassDialog() override;

    // kind: ClassKind or WeaponKind. Edit1 keeps the text of the previous use.
    void showAddDialog(int kind);
    int kind() const { return m_kind; }

    void Button1Click();
    void Button2Click();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void ShowKindTexts();

    AppContext& m_context;
    int m_kind = ClassKind;
};
