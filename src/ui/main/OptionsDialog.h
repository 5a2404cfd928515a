#pragma once

// The options dialog: the four client options and the own nickname. Close saves
// them and tells the game server what changed of the own attributes.

#include <QWidget>

struct AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class OptionsDialog final : public QWidget {
    Q_OBJECT

public:
    explicit OptionsDialog(AppContext& context, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    void Button1Click();

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QCheckBox* CheckBox4;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Puts the player list's status box where the away option now wants it; its index.
    int StatusAfterAway(bool attachAway);

    AppContext& m_context;
};
