#include "support/FakeUiServices.h"

void FakeUiServices::ShowMessageBox(QWidget*, const QString& title, const QString& text, BoxIcon icon) {
    boxes.push_back({title, text, icon});
}

void FakeUiServices::ShowMessageBoxOnTop(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) {
    // The size before the push is the index the new box will get: with two boxes kept, 2 is noted
    // and the box lands at index 2.
    onTopBoxes.push_back(boxes.size());
    ShowMessageBox(parent, title, text, icon);
}

bool FakeUiServices::AskOkCancel(QWidget*, const QString& title, const QString& text) {
    // These questions land among the plain boxes, so a test that counts boxes sees them too.
    boxes.push_back({title, text, BoxIcon::Question});
    if (okCancelAnswers.empty())
        return true;
    const bool answer = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return answer;
}

UnsentEditsAnswer FakeUiServices::AskSendDiscardCancel(QWidget*, const QString& title, const QString& text) {
    boxes.push_back({title, text, BoxIcon::Question});
    if (unsentEditsAnswers.empty())
        return UnsentEditsAnswer::Cancel;
    const UnsentEditsAnswer answer = unsentEditsAnswers.front();
    unsentEditsAnswers.pop_front();
    return answer;
}

bool FakeUiServices::AskYesNo(QWidget*, const QString& title, const QString& text) {
    questions.push_back({title, text, {QStringLiteral("Yes"), QStringLiteral("No")}});
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

int FakeUiServices::AskChoice(QWidget*, const QString& title, const QString& text, const QStringList& buttons) {
    questions.push_back({title, text, buttons});
    // Answers are button indexes. With three buttons the fallback is 2, and with no buttons it is
    // -1.
    if (choiceAnswers.empty())
        return static_cast<int>(buttons.size()) - 1;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

QStringList FakeUiServices::GetOpenFileNames(QWidget*, const QString&, const QString& folder, const QString&) {
    dialogStarts << folder;
    if (openFileAnswers.empty())
        return {};
    QStringList answer = openFileAnswers.front();
    openFileAnswers.pop_front();
    return answer;
}

QString FakeUiServices::GetSaveFileName(QWidget*, const QString&, const QString& suggestedPath, const QString&,
                                        QString* selectedFilter) {
    dialogStarts << suggestedPath;
    if (selectedFilter)
        *selectedFilter = saveFileFilterAnswer;
    if (saveFileAnswers.empty())
        return {};
    QString answer = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return answer;
}

bool FakeUiServices::OpenWithDesktop(const QString& path) {
    openedWithDesktop << path;
    if (desktopAnswers.empty())
        return true;
    const bool opened = desktopAnswers.front();
    desktopAnswers.pop_front();
    return opened;
}

// Control returns to the caller, so the code after the call still runs in a test.
void FakeUiServices::ExitApplication(int code) { exitCodes.push_back(code); }
