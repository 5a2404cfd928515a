/*
 * Gives the login tests their shared means of reading a list, measuring captions and scaling the
 * font, plus the wiring between list and note. To check for cut texts, a test sets the scaled font
 * first, then builds and shows its window, and then asks for the captions that lack room.
 */
#include "LoginTestSupport.h"

#include "ui/login/ProgressNote.h"
#include "ui/login/ServerListWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

std::vector<std::string> Captions(const QTreeWidget* list) {
    std::vector<std::string> captions;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        captions.push_back(list->topLevelItem(i)->text(0).toStdString());
    return captions;
}

namespace {

// Hidden widgets never count, so a window that was not shown yields no cut captions at all.
bool SmallerThanItNeeds(const QWidget* widget) {
    const QSize needed = widget->minimumSizeHint();
    return widget->isVisible() && (widget->width() < needed.width() || widget->height() < needed.height());
}

} // namespace

QStringList CutCaptions(const QWidget& window) {
    QStringList cut;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (SmallerThanItNeeds(label))
            cut << label->text();
    // Buttons without text are left out, as they have no caption to cut.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && SmallerThanItNeeds(button))
            cut << button->text();
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        if (SmallerThanItNeeds(box))
            cut << box->title();
    return cut;
}

ScaledApplicationFont::ScaledApplicationFont(double scale) : m_before(QApplication::font()) {
    QFont scaled = m_before;
    scaled.setPointSizeF(m_before.pointSizeF() * scale);
    QApplication::setFont(scaled);
}

// Puts back the font found at construction, so nested scales must end in reverse order.
ScaledApplicationFont::~ScaledApplicationFont() {
    QApplication::setFont(m_before);
}

void ShowProgressIn(const ServerListWindow& list, ProgressNote& note) {
    QObject::connect(&list, &ServerListWindow::progressStarted, &note, &ProgressNote::showProgress);
    QObject::connect(&list, &ServerListWindow::progressChanged, &note, &ProgressNote::setText);
    QObject::connect(&list, &ServerListWindow::progressEnded, &note, &QWidget::hide);
}
