/*
 * The Qt side of UiServices: modal boxes, file dialogs, desktop opening, tray query and exit.
 * Simple boxes go through RunBox, while those that need their own captions, default or Escape
 * button are built in place. Each box runs a nested event loop, so timers and other events are
 * still handled before the call returns to the window.
 */
#include "ui/common/UiServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QUrl>

namespace {

// No default case, so a compiler can warn when a new BoxIcon is left out; the final return covers
// values outside the enum.
QMessageBox::Icon ToQtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

enum class Placement { Normal, OnTop };

int RunBox(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
           QWidget* parent, Placement placement = Placement::Normal) {
    QMessageBox box(icon, title, text, buttons, parent);
    // By default QMessageBox guesses the format and would render text that looks like HTML.
    box.setTextFormat(Qt::PlainText);
    // Set before exec, because changing window flags hides a window that is already shown.
    if (placement == Placement::OnTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec();
}

} // namespace

void QtUiServices::ShowMessageBox(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) {
    RunBox(ToQtIcon(icon), title, text, QMessageBox::Ok, parent);
}

void QtUiServices::ShowMessageBoxOnTop(QWidget* parent, const QString& title, const QString& text, BoxIcon icon) {
    RunBox(ToQtIcon(icon), title, text, QMessageBox::Ok, parent, Placement::OnTop);
}

bool QtUiServices::AskOkCancel(QWidget* parent, const QString& title, const QString& text) {
    // Escape or closing the box counts as Cancel, so both give false.
    return RunBox(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, parent) ==
           QMessageBox::Ok;
}

UnsentEditsAnswer QtUiServices::AskSendDiscardCancel(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* send = box.addButton(QCoreApplication::translate("UiServices", "Send"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("UiServices", "Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("UiServices", "Cancel"), QMessageBox::RejectRole);
    // Enter or Escape pressed without reading then neither sends nor drops the edits.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // For buttons with their own captions exec's return value is no standard button, so the
    // clicked pointer is compared instead.
    if (box.clickedButton() == send)
        return UnsentEditsAnswer::Send;
    if (box.clickedButton() == discard)
        return UnsentEditsAnswer::Discard;
    return UnsentEditsAnswer::Cancel;
}

// Not built with RunBox, which has no parameter for the default or Escape button.
bool QtUiServices::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int QtUiServices::AskChoice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // Filled in caption order, so a position here is also the index in buttons.
    QList<QPushButton*> pushed;
    for (const QString& caption : buttons)
        pushed.push_back(box.addButton(caption, QMessageBox::ActionRole));
    // back() needs a non-empty list.
    if (!pushed.isEmpty()) {
        box.setDefaultButton(pushed.back());
        box.setEscapeButton(pushed.back());
    }
    box.exec();
    // indexOf gives -1 when the clicked button is none of these, and the answer falls back to the
    // last index: 2 for three captions, -1 for an empty list.
    const auto chosen = static_cast<int>(pushed.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return chosen < 0 ? static_cast<int>(buttons.size()) - 1 : chosen;
}

QStringList QtUiServices::GetOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

// selectedFilter may be null; otherwise it can name the filter to start with and receives the one
// the user picked.
QString QtUiServices::GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                      const QString& filter, QString* selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter, selectedFilter);
}

bool QtUiServices::OpenWithDesktop(const QString& path) {
    // Web links from messages arrive as they are; everything else is a local file.
    const bool webLink = path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                         path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // fromLocalFile keeps a path from being parsed as a URL, where "C:" would be read as a scheme
    // and "#" would start a fragment. The result says whether the desktop took the request.
    return QDesktopServices::openUrl(webLink ? QUrl(path) : QUrl::fromLocalFile(path));
}

bool QtUiServices::SystemTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

// Asks the event loop to end with this code and returns, so the caller's remaining statements
// still run.
void QtUiServices::ExitApplication(int code) { QApplication::exit(code); }
