#pragma once

// The accounts list: the names of the last account query, and the actions on one
// of them. Every action only sends a request; the replies open their editors.

#include "core/AccountListModel.h"

#include <QIcon>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

struct AppContext;
class QAction;
class QListView;
class QMenu;
class QPoint;
class QPushButton;
class QShowEvent;

class AccountsListWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AccountsListWindow(AppContext& context, QWidget* parent = nullptr);

    // FROM_GAME_ACCOUNT_LIST: the names, sorted already, replace the rows. The
    // window is not shown by this.
    void showAccountList(std::vector<std::string> names);
    // The first selected row's name, or none.
    std::optional<std::string> SelectedAccountItem() const;
    void UpdateDeleteButton();

    void Button5Click();
    // A new account with the defaults: empty texts, no flags, level 0, every world.
    void Button2Click();
    void Button3Click();
    void Button1Click();
    void EditAccount1Click();
    void EditAttributes1Click();
    void EditRights1Click();
    void EditComments1Click();
    void Editban1Click();
    void Reset1Click();
    void ListView1ContextPopup(const QPoint& position);

    const AccountListModel& model() const { return m_model; }

    QListView* ListView1;
    QWidget* Panel1;
    QPushButton* Button5;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button1;
    QMenu* PopupMenu1;
    QAction* EditAccount1;
    QAction* EditAttributes1;
    QAction* EditRights1;
    QAction* EditComments1;
    QAction* Editban1;
    QAction* Reset1;
    // The list's image 3: every row is an account.
    QIcon AccountImage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The selected name as the whole payload of a request.
    void SendForSelected(int id);

    AppContext& m_context;
    AccountListModel m_model;
};
