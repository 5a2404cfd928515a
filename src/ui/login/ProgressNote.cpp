/*
 * Shows a small green note and holds the caller until it has been drawn, so its text is visible
 * before blocking work begins. showUntilPainted runs a nested event loop that either paintEvent or
 * a timer ends, whichever comes first. Other events are handled during that wait, so callers must
 * be ready for their own slots to run.
 */
#include "ui/login/ProgressNote.h"

#include "ui/common/ReadableColours.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPalette>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kClientWidth = 274;
constexpr int kClientHeight = 100;
constexpr int kBorder = 20;
constexpr int kPaintTimeoutMs = 1000;

} // namespace

ProgressNote::ProgressNote(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("Short Message"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 0));
    // Lime, lightened until it reads on the green.
    colours.setColor(QPalette::WindowText, ReadableOn(QColor(0, 255, 0), QColor(0, 128, 0)));
    setPalette(colours);
    setAutoFillBackground(true);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->addWidget(m_textLabel);
    resize(kClientWidth, kClientHeight);
}

void ProgressNote::showProgress(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    setText(text);
    showUntilPainted(kPaintTimeoutMs);
}

void ProgressNote::setText(const QString& text) {
    m_textLabel->setText(text);
    // A large font wraps the text to more lines than the note's height holds.
    resize(width(), std::max(height(), heightForWidth(width())));
}

QString ProgressNote::text() const {
    return m_textLabel->text();
}

void ProgressNote::showUntilPainted(int timeoutMs) {
    // Cleared before show(), so that a paint from an earlier showing does not count.
    m_painted = false;
    show();
    raise();
    QEventLoop waitLoop;
    m_waitLoop = &waitLoop;
    // The loop is the timer's receiver, so a timeout left over after an early paint finds no loop
    // and does nothing.
    QTimer::singleShot(timeoutMs, &waitLoop, &QEventLoop::quit);
    // The paint may already have come during show() or raise(). A quit sent before exec() has no
    // effect, so waiting then would last the full timeout.
    if (!m_painted)
        waitLoop.exec();
    // The loop lives on this stack frame; a later paint must not reach it through the pointer.
    m_waitLoop = nullptr;
}

void ProgressNote::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    m_painted = true;
    if (m_waitLoop)
        m_waitLoop->quit();
}
