#pragma once

// The admin-message dialog: one text to one player or to every player online.

#include <QWidget>

struct AppContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Player;

class AdminMessageDialog final : public QWidget {
    Q_OBJECT

public:
    explicit AdminMessageDialog(AppContext& context, QWidget* parent = nullptr);
    ~AdminMessageDialog() override;

    void openForPlayer(Player& player);
    void openForAll();

    void Button1Click();
    void Button2Click();

    // Kept while the dialog is open, and only compared with the session's players.
    const Player* TargetPlayer() const { return targetPlayer; }
    bool ToAll() const { return toAll; }

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void Open(Player* player, const QString& caption);

    AppContext& m_context;
    Player* targetPlayer = nullptr;
    bool toAll = false;
};
