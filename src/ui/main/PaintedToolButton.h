#pragma once

// The main window's flat tool button: a two-state picture whose background takes the
// window's colour, an optional caption with a red accelerator letter, and a click on
// any release that follows a left press which never left the button.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QPainter;

class PaintedToolButton final : public QWidget {
    Q_OBJECT

public:
    explicit PaintedToolButton(QWidget* parent = nullptr);

    // Two pictures side by side, each as large as the button: released left, pressed
    // right. The colour of the top-left pixel is the background that Color replaces.
    void SetGlyph(const QImage& glyph);
    void SetColor(const QColor& color);
    void SetCaption(const QString& caption);
    const QColor& color() const { return Color; }
    const QString& caption() const { return m_caption; }
    bool isPressed() const { return pressed; }

    // Draws at once, without erasing first.
    void Repaint();
    void Paint(QPainter& painter);

    void MouseDown(Qt::MouseButton button);
    void MouseMove(const QPoint& point);
    // Whichever button goes up.
    void MouseUp();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintGlyph(QPainter& painter, int offset) const;
    void PaintCaption(QPainter& painter, int offset) const;

    QImage m_glyph;
    QString m_caption;
    QColor Color;
    bool pressed = false;
};
