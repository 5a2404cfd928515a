#pragma once

// The main window's flat tool button: a two-state picture whose background takes the
// window's colour, an optional caption with a red accelerator letter, and a click on
// any release that follows a left press which never left the button. Tab reaches it
// without a click taking the focus from the command line; Space and Enter press it, and
// to a screen reader it is a button named by its tool (its accessible name or tooltip).

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;

class PaintedToolButton final : public QWidget {
    Q_OBJECT

public:
    explicit PaintedToolButton(QWidget* parent = nullptr);

    // Two pictures side by side, each as large as the button: released left, pressed
    // right. The colour of the top-left pixel is the background that the colour replaces.
    void setGlyph(const QImage& glyph);
    void setColor(const QColor& color);
    void setCaption(const QString& caption);
    const QColor& color() const { return m_color; }
    const QString& caption() const { return m_caption; }
    bool isPressed() const { return m_pressed; }

    // Draws at once, without erasing first.
    void repaintNow();
    void paint(QPainter& painter);

    void onMousePressed(Qt::MouseButton button);
    void onMouseMoved(const QPoint& point);
    // Whichever button goes up.
    void onMouseReleased();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintGlyph(QPainter& painter, int offset) const;
    void paintCaption(QPainter& painter, int offset) const;
    void paintFocusFrame(QPainter& painter) const;

    QImage m_glyph;
    QString m_caption;
    QColor m_color;
    bool m_pressed = false;
};
