#pragma once

// Everything a window does that would block a test or leave the process: modal
// boxes, file dialogs, the desktop's "open", the clock and the exit. Windows get
// one of these through their context; tests give them a scripted one.

#include <QString>
#include <QStringList>

class Clock;
class QWidget;

enum class BoxIcon { Warning, Error, Question, Information };

// The answer to closing a window that holds edits the server has not had.
enum class UnsentEditsAnswer { Send, Discard, Cancel };

class UiServices {
public:
    virtual ~UiServices() = default;

    // Texts show as they are: server text in a box never renders as markup or links.
    virtual void ShowMessageBox(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) = 0;
    // The same box kept above every other window, for news that must not end up behind them.
    virtual void ShowMessageBoxOnTop(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) = 0;
    // True for OK, false for Cancel.
    virtual bool AskOkCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    // "Send", "Discard" or "Cancel"; Cancel is the default and Escape's.
    virtual UnsentEditsAnswer AskSendDiscardCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    // True for Yes; No is the default button, and Escape answers No.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // The index of the button chosen; the last one is the default and Escape's.
    virtual int AskChoice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) = 0;

    // Empty results mean the user cancelled.
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                    const QString& filter, QString* selectedFilter) = 0;

    // A local file path, or an http(s) link the user clicked.
    virtual bool OpenWithDesktop(const QString& path) = 0;

    // Without one, a window hidden "to the tray" could never be brought back.
    virtual bool SystemTrayAvailable() const = 0;

    virtual const Clock& clock() const = 0;

    virtual void ExitApplication(int code) = 0;
};

class QtUiServices final : public UiServices {
public:
    explicit QtUiServices(const Clock& clock) : m_clock(clock) {}

    void ShowMessageBox(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) override;
    void ShowMessageBoxOnTop(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) override;
    bool AskOkCancel(QWidget* parent, const QString& title, const QString& text) override;
    UnsentEditsAnswer AskSendDiscardCancel(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
    int AskChoice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) override;
    QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                            const QString& filter, QString* selectedFilter) override;
    bool OpenWithDesktop(const QString& path) override;
    bool SystemTrayAvailable() const override;
    const Clock& clock() const override { return m_clock; }
    void ExitApplication(int code) override;

private:
    const Clock& m_clock;
};
