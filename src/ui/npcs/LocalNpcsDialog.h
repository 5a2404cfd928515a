#pragma once

// The level dialog: asks the NPC server for the attributes of the NPCs of one level.

#include <QWidget>

struct AppContext;
class QGroupBox;
class QLineEdit;
class QPushButton;

class LocalNpcsDialog final : public QWidget {
    Q_OBJECT

public:
    explicit LocalNpcsDialog(AppContext& context, QWidget* parent = nullptr);
    ~LocalNpcsDialog() override;

    void Button1Click();
    void Button2Click();

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    AppContext& m_context;
};
