/*
 * A button painted by hand from a two-state glyph and a caption. Mouse events set or clear
 * m_pressed and repaint at once; paint then uses it to pick the glyph's half and to shift the
 * caption. A release emits clicked only while m_pressed is still set, whereas the keyboard and the
 * accessibility action emit clicked directly and leave the picture alone. The accessibility
 * classes are hooked into Qt by the first button constructed.
 */
#include "ui/main/PaintedToolButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kBoldMargin = 10;
constexpr int kCaptionRaise = 2;
const QColor kAcceleratorColour{255, 0, 0};
const QColor kCaptionColour{0, 0, 0};

// A button with a press action, named by its accessible name or else its tooltip.
class AccessiblePaintedButton final : public QAccessibleWidget {
public:
    explicit AccessiblePaintedButton(PaintedToolButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // Only the tooltip's first line serves as the name, so a second line with further hints is
        // left out.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->toolTip().section(QLatin1Char('\n'), 0, 0);
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction())
            emit static_cast<PaintedToolButton*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt asks with the class name from the meta-object, so the string must match the class's full
// name, and the static_cast relies on that. Null lets Qt try other factories and the base classes.
QAccessibleInterface* PaintedButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("PaintedToolButton") && object && object->isWidgetType())
        return new AccessiblePaintedButton(static_cast<PaintedToolButton*>(object));
    return nullptr;
}

} // namespace

PaintedToolButton::PaintedToolButton(QWidget* parent) : QWidget(parent), m_color(palette().color(QPalette::Base)) {
    // The static's initialiser runs once, for the first button, so the factory is installed a
    // single time.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PaintedButtonFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Tab reaches it; a click never takes the focus from the command line.
    setFocusPolicy(Qt::TabFocus);
}

void PaintedToolButton::setGlyph(const QImage& glyph) {
    // paintGlyph reads the scan lines as QRgb, which fits 32-bit pixels without premultiplied
    // alpha.
    m_glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    update();
}

void PaintedToolButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void PaintedToolButton::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void PaintedToolButton::repaintNow() { repaint(); }

void PaintedToolButton::paint(QPainter& painter) {
    const int offset = m_pressed ? 1 : 0;
    if (!m_glyph.isNull())
        paintGlyph(painter, offset);
    if (!m_caption.isEmpty())
        paintCaption(painter, offset);
    if (hasFocus())
        paintFocusFrame(painter);
}

void PaintedToolButton::paintFocusFrame(QPainter& painter) const {
    // Two rings, light inside dark, so the focus shows on any glyph and any background.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
}

void PaintedToolButton::paintGlyph(QPainter& painter, int offset) const {
    const int w = width();
    const int h = height();
    // The glyph's two pictures must each be as wide as the button: at width 32 the pressed one is
    // copied from x 32. copy() also gives pixels of its own, so m_glyph keeps its background
    // colour for a later setColor.
    QImage face = m_glyph.copy(offset * w, 0, w, h);
    const QRgb background = m_glyph.pixel(0, 0);
    const QRgb replacement = m_color.rgba();
    for (int y = 0; y < face.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if (line[x] == background)
                line[x] = replacement;
    }
    painter.drawImage(rect(), face);
}

void PaintedToolButton::paintCaption(QPainter& painter, int offset) const {
    QFont captionFont = font();
    if (QFontMetrics(captionFont).horizontalAdvance(m_caption) + kBoldMargin >= width())
        captionFont.setBold(false);
    painter.setFont(captionFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(captionFont);
    // Both measured on the whole caption, "&" included, as the letters are laid out from it.
    int x = offset + (width() - metrics.horizontalAdvance(m_caption)) / 2;
    const int y = offset + (height() - metrics.height()) / 2 - kCaptionRaise;
    const int baseline = y + metrics.ascent();
    for (qsizetype i = 0; i < m_caption.size(); ++i) {
        QChar letter = m_caption[i];
        QColor colour = kCaptionColour;
        // An "&" colours the next letter red and is not drawn itself; "&&" draws one "&" in black,
        // and a single one at the end draws nothing.
        if (letter == QLatin1Char('&')) {
            if (++i == m_caption.size())
                break;
            letter = m_caption[i];
            if (letter != QLatin1Char('&'))
                colour = kAcceleratorColour;
        }
        painter.setPen(colour);
        painter.drawText(QPoint(x, baseline), QString(letter));
        x += metrics.horizontalAdvance(letter);
    }
}

void PaintedToolButton::onMousePressed(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    m_pressed = true;
    repaintNow();
}

// Qt keeps sending moves to the widget where the button went down, even from outside it. Leaving
// cancels the press for good: coming back does not set m_pressed again.
void PaintedToolButton::onMouseMoved(const QPoint& point) {
    if (rect().contains(point))
        return;
    m_pressed = false;
    repaintNow();
}

void PaintedToolButton::onMouseReleased() {
    if (!m_pressed)
        return;
    m_pressed = false;
    // Repainted before the signal, so the button already looks released while a slow slot runs.
    repaintNow();
    emit clicked();
}

void PaintedToolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}

void PaintedToolButton::mousePressEvent(QMouseEvent* event) { onMousePressed(event->button()); }

void PaintedToolButton::mouseMoveEvent(QMouseEvent* event) { onMouseMoved(event->position().toPoint()); }

void PaintedToolButton::mouseReleaseEvent(QMouseEvent*) { onMouseReleased(); }

void PaintedToolButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the number pad carries KeypadModifier, so that one is masked out. With any
        // other modifier the key goes to the base class, which ignores it and so passes it to the
        // parent.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        emit clicked();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PaintedToolButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // paint draws the frame from hasFocus(), so a change of focus needs a new painting.
    update();
}

void PaintedToolButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
