#pragma once

// The accounts list: the names of the last account query, and the actions on one
// of them. Every action only sends a request; the replies open their editors.

#include "core/AccountFilterModel.h"
#include "core/AccountListModel.h"

#include <QIcon>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FilterSwitch;
class GameSender;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPoint;
class QPushButton;
class QShowEvent;
class UiServices;

class AccountsListWindow final : public QWidget {
    Q_OBJECT

public:
    AccountsListWindow(GameSender& sender, UiServices& services, QWidget* parent = nullptr);
    ~AccountsListWindow() override;

    // FROM_GAME_ACCOUNT_LIST: the names, sorted already, replace the rows. The
    // window is not shown by this.
    void showAccountList(std::vector<std::string> names);
    // The first selected row's name, or none.
    std::optional<std::string> selectedAccount() const;

    const AccountListModel& model() const { return m_model; }
    QListView* accountView() const { return m_accountView; }
    QLineEdit* filterBox() const { return m_filterBox; }
    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* getListButton() const { return m_getListButton; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QMenu* accountMenu() const { return m_accountMenu; }
    QAction* editAccountAction() const { return m_editAccountAction; }
    QAction* editAttributesAction() const { return m_editAttributesAction; }
    QAction* editRightsAction() const { return m_editRightsAction; }
    QAction* editCommentsAction() const { return m_editCommentsAction; }
    QAction* editBanAction() const { return m_editBanAction; }
    QAction* resetAction() const { return m_resetAction; }
    QAction* journalAction() const { return m_journalAction; }
    // The list's image 3: every row is an account.
    const QIcon& accountImage() const { return m_accountImage; }

signals:
    // "&Get Accounts List": the query dialog is to show.
    void accountsQueryRequested();
    // "&Add": the account editor is to show a new account.
    void newAccountRequested();
    // "Re&set": the player list asks its question and sends the reset.
    void resetRequested(const std::string& account);
    // "Journal for this account": the Journal window, filtered to the account.
    void journalRequested(const QString& account);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateDeleteButton();
    void updateCount();
    void onFilterEdited(const QString& text);
    void onDeleteClicked();
    void requestAttributes();
    void onResetTriggered();
    void onContextMenuRequested(const QPoint& position);
    // The selected name as the whole payload of a request.
    void sendForSelected(int id);

    GameSender& m_sender;
    UiServices& m_services;
    AccountListModel m_model;
    AccountFilterModel m_filter{m_model};
    std::unique_ptr<FilterSwitch> m_filterSwitch;
    QIcon m_accountImage;
    QLineEdit* m_filterBox;
    QLabel* m_countLabel;
    QListView* m_accountView;
    QPushButton* m_getListButton;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_closeButton;
    QMenu* m_accountMenu;
    QAction* m_editAccountAction;
    QAction* m_editAttributesAction;
    QAction* m_editRightsAction;
    QAction* m_editCommentsAction;
    QAction* m_editBanAction;
    QAction* m_resetAction;
    QAction* m_journalAction;
};
