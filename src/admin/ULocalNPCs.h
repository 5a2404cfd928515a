#pragma once

// The level dialog: asks the NPC server for the attributes of the NPCs of one level.

#include <QWidget>

struct AppContext;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TLocalNPCs final : public QWidget {
    Q_OBJECT

public:
    explicit TLocalNPCs(AppContext& context, QWidget* parent = nullptr);
    ~TLocalNPCs() override;

    void Button1Click();
    void Button2Click();

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    AppContext& m_context;
};
