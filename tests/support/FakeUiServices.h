#pragma once

// Scripted services: boxes are recorded and answered from a queue, dialogs return
// what the test put in, the clock is moved by hand, the exit is only recorded.

#include "core/Clock.h"
#include "ui/common/UiServices.h"

#include <QStringList>
#include <deque>
#include <vector>

class FakeClock final : public Clock {
public:
    std::int64_t UtcMillisecondsNow() const override { return now; }
    std::int64_t now = 1'700'000'000'000;
};

struct RecordedBox {
    QString title;
    QString text;
    BoxIcon icon;
};

struct RecordedQuestion {
    QString title;
    QString text;
    QStringList buttons;
};

class FakeUiServices final : public UiServices {
public:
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
    bool SystemTrayAvailable() const override { return trayAvailable; }
    const Clock& clock() const override { return fakeClock; }
    void ExitApplication(int code) override;

    FakeClock fakeClock;
    std::vector<RecordedBox> boxes;
    // The indexes in boxes of those kept above the other windows.
    std::vector<std::size_t> onTopBoxes;
    // Answers for AskOkCancel, front first; OK when empty.
    std::deque<bool> okCancelAnswers;
    // Answers for AskSendDiscardCancel, front first; Cancel when empty.
    std::deque<UnsentEditsAnswer> unsentEditsAnswers;
    // Yes/No questions and choices, apart from the boxes; answered front first,
    // No and the last button when empty, as the defaults are.
    std::vector<RecordedQuestion> questions;
    std::deque<bool> yesNoAnswers;
    std::deque<int> choiceAnswers;
    std::deque<QStringList> openFileAnswers;
    std::deque<QString> saveFileAnswers;
    QString saveFileFilterAnswer;
    // Where each file dialog opened: its folder or suggested path.
    QStringList dialogStarts;
    QStringList openedWithDesktop;
    // Whether the desktop can open each path asked for, front first; it can when empty.
    std::deque<bool> desktopAnswers;
    std::vector<int> exitCodes;
    bool trayAvailable = true;
};
