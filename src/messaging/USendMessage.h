#pragma once

// The admin-message dialog: one text to one player or to every player online.

#include <QWidget>

struct AppContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TServerPlayer;

class TSendFrame final : public QWidget {
    Q_OBJECT

public:
    explicit TSendFrame(AppContext& context, QWidget* parent = nullptr);
    ~TSendFrame() override;

    void OpenForPlayer(TServerPlayer& player);
    void OpenForAll();

    void Button1Click();
    void Button2Click();

    // Kept while the dialog is open, and only compared with the session's players.
    const TServerPlayer* TargetPlayer() const { return targetPlayer; }
    bool ToAll() const { return toAll; }

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void Open(TServerPlayer* player, const QString& caption);

    AppContext& m_context;
    TServerPlayer* targetPlayer = nullptr;
    bool toAll = false;
};
