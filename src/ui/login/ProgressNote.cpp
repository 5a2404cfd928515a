#include "ui/login/ProgressNote.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPalette>
#include <QTimer>

namespace {

constexpr int kClientWidth = 274;
constexpr int kClientHeight = 100;
constexpr int kPanelBorder = 20;

} // namespace

ProgressNote::ProgressNote(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Short Message"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 0));
    colours.setColor(QPalette::WindowText, QColor(0, 255, 0));
    setPalette(colours);
    setAutoFillBackground(true);

    Panel1 = new QWidget(this);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    Label1 = new QLabel(Panel1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panelLayout->addWidget(Label1);

    auto* windowLayout = new QHBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(Panel1);
    setFixedSize(kClientWidth, kClientHeight);
}

void ProgressNote::ShowUntilPainted(int timeoutMs) {
    Painted = false;
    show();
    raise();
    QEventLoop waitLoop;
    m_waitLoop = &waitLoop;
    QTimer::singleShot(timeoutMs, &waitLoop, &QEventLoop::quit);
    if (!Painted)
        waitLoop.exec();
    m_waitLoop = nullptr;
}

void ProgressNote::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    Painted = true;
    if (m_waitLoop)
        m_waitLoop->quit();
}
