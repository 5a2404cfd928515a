#pragma once

// The query dialog of the accounts list: a name pattern and a condition, both the
// server's to understand; the answer fills the accounts list.

#include <QDialog>

class GameSender;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class UiServices;

class AccountsQueryDialog final : public QDialog {
    Q_OBJECT

public:
    AccountsQueryDialog(GameSender& sender, UiServices& services, QWidget* parent = nullptr);

    // Shows the dialog in front with the texts of the last time.
    void showQuery();
    // "&Get List": sends the query and hides; the texts stay for the next time.
    void requestAccountList();

    QLineEdit* patternEdit() const { return m_patternEdit; }
    QLineEdit* conditionsEdit() const { return m_conditionsEdit; }
    QPushButton* getListButton() const { return m_getListButton; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    GameSender& m_sender;
    UiServices& m_services;
    QLineEdit* m_patternEdit;
    QLineEdit* m_conditionsEdit;
    QLabel* m_variablesHint;
    QPushButton* m_getListButton;
    QPushButton* m_closeButton;
};
