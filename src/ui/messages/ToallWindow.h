#pragma once

// The toall window: the broadcast lines of the players and the server's admin
// messages for as long as the program runs, the input line for the own toall lines,
// and the player actions for an account picked in the text.

#include <QWidget>
#include <string>
#include <string_view>

struct AppContext;
class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QResizeEvent;
class QTextCursor;
class QTextEdit;
class QTimer;
class Player;

class ToallWindow final : public QWidget {
    Q_OBJECT

public:
    explicit ToallWindow(AppContext& context, QWidget* parent = nullptr);
    ~ToallWindow() override;

    // The line is in the view's document at once; the view lays out and scrolls once the
    // poll that brought it is over, however many lines it brought.
    void addChatLine(std::string_view name, std::string_view text);

    // True when the key was taken.
    bool Edit1KeyDown(QKeyEvent* event);
    void Button1Click();
    // position in the view's coordinates.
    void ChatViewMouseUp(const QPoint& position);
    // The input line takes the client width; the view fills what the band leaves.
    void FormResize();

    const std::string& SelectedAccount() const { return selectedAccount; }

    QTextEdit* chatView;
    QWidget* Panel1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QMenu* PopupMenu1;
    QAction* Message1;
    QAction* History1;
    QAction* EditAttributes1;
    QAction* EditAccount1;
    QAction* AdminMessage1;
    QAction* QuickWarp1;
    QAction* UpdateLevel1;
    QAction* Disconnect1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePopupMenu();
    void CutToLineLimit(QTextCursor& cursor);
    void ShowAddedLines();
    void SendToall();
    // The player the menu acts on, or null once that account has left.
    Player* PickedPlayer() const;
    void Message1Click();
    void History1Click();
    void EditAttributes1Click();
    void EditAccount1Click();
    void AdminMessage1Click();
    void QuickWarp1Click();
    void UpdateLevel1Click();
    void Disconnect1Click();

    AppContext& m_context;
    QTimer* m_showAddedLines;
    std::string selectedAccount;
};
