/*
 * Paints the main window's pictures at run time with QPainter and hands them back as QImage or
 * QPixmap. A tool glyph is built in two layers: Tile draws the raised or sunken face of one 32
 * pixel cell, then Pictogram draws the symbol over it in the coordinates of a single cell, which
 * DrawToolGlyph moves into place. The shape helpers change pen and brush without restoring them,
 * so each caller sets its own again before drawing on. Text and QPixmap need a running
 * QGuiApplication, so the Draw functions cannot serve a static initialiser.
 */
#include "ui/main/MainWindowArt.h"

#include <QCoreApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

namespace {

const QColor kInk{235, 255, 225};
const QColor kAccent{255, 214, 64};
const QColor kShade{0, 60, 0};

QPen InkPen(qreal width = 2.0) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The head is a circle around the given point and the shoulders hang below it, all sized by scale.
// With the head at (12, 10) and scale 1 the circle ends at y 13.2, the shoulders start at 14.5 and
// the body closes at 21.5, spanning x 6 to 18.
void Person(QPainter& p, QPointF head, qreal scale) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(head, 3.2 * scale, 3.2 * scale);
    QPainterPath body;
    const qreal top = head.y() + 4.5 * scale;
    body.moveTo(head.x() - 6 * scale, top + 7 * scale);
    body.quadTo(head.x() - 6 * scale, top, head.x(), top);
    body.quadTo(head.x() + 6 * scale, top, head.x() + 6 * scale, top + 7 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// The back with its tab goes first and the lighter front, from y 15 down, covers its lower part;
// the other order would hide the front.
void Folder(QPainter& p) {
    p.setPen(QPen(kShade, 1));
    p.setBrush(kAccent);
    QPainterPath back;
    back.moveTo(6, 10);
    back.lineTo(12, 10);
    back.lineTo(14, 12);
    back.lineTo(26, 12);
    back.lineTo(26, 24);
    back.lineTo(6, 24);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kAccent.lighter(120));
    p.drawRect(QRectF(6, 15, 20, 9));
}

void Gear(QPainter& p, QPointF centre, qreal radius, const QColor& colour) {
    QPainterPath teeth;
    // Eight teeth, 45 degrees apart. With radius 8 each tooth is a circle of 2.24 around a point 8
    // from the centre, so it starts at 5.76, inside the hub disc of 6.4, and the gear reaches out
    // to 10.24, beyond the radius given.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        const QPointF tip(centre.x() + std::cos(angle) * radius, centre.y() + std::sin(angle) * radius);
        teeth.addEllipse(tip, radius * 0.28, radius * 0.28);
    }
    teeth.addEllipse(centre, radius * 0.8, radius * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Under the path's default odd-even fill the overlaps of teeth and hub would come out as
    // holes; simplified() merges them into one outline.
    p.drawPath(teeth.simplified());
    p.setBrush(kShade);
    p.drawEllipse(centre, radius * 0.32, radius * 0.32);
}

// The antenna rises above box: its ball is centred 3.5 over the top edge with radius 1.5, so a
// caller must leave 5 units free there. A box starting at y 10 gives a head that reaches up to y
// 5.
void RobotHead(QPainter& p, QRectF box) {
    p.setPen(QPen(kShade, 1));
    p.setBrush(kInk);
    p.drawRoundedRect(box, 2, 2);
    p.setPen(InkPen(1.5));
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.top() - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(box.center().x(), box.top() - 3.5), 1.5, 1.5);
    p.setBrush(QColor(0, 130, 0));
    const qreal eyeY = box.top() + box.height() * 0.4;
    p.drawEllipse(QPointF(box.left() + box.width() * 0.3, eyeY), 1.7, 1.7);
    p.drawEllipse(QPointF(box.left() + box.width() * 0.7, eyeY), 1.7, 1.7);
    p.drawRect(
        QRectF(box.left() + box.width() * 0.3, box.top() + box.height() * 0.7, box.width() * 0.4, 1.5));
}

void ListLines(QPainter& p, qreal left, qreal right, qreal top, int count) {
    p.setPen(InkPen(2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 4.5), QPointF(right, top + i * 4.5));
}

// Draws in the coordinates of one 32 by 32 cell and leaves pen, brush and font changed; the
// caller's save and restore undo that. There is no default case, so a new ToolGlyph without a case
// here gets an empty tile.
void Pictogram(QPainter& p, ToolGlyph glyph) {
    switch (glyph) {
    case ToolGlyph::PlayerList:
        Person(p, QPointF(12, 10), 1.0);
        Person(p, QPointF(20, 12), 1.05);
        break;
    case ToolGlyph::AccountsList:
        p.setPen(QPen(kShade, 1));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(6, 8, 20, 16), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 130, 0));
        p.drawEllipse(QPointF(11.5, 13.5), 2.3, 2.3);
        p.drawRect(QRectF(8, 17, 7, 4));
        p.setPen(QPen(QColor(0, 130, 0), 1.5));
        p.drawLine(QPointF(17, 12), QPointF(24, 12));
        p.drawLine(QPointF(17, 16), QPointF(24, 16));
        p.drawLine(QPointF(17, 20), QPointF(22, 20));
        break;
    case ToolGlyph::ToallChat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(5, 7, 22, 14), 5, 5);
        QPolygonF tail;
        tail << QPointF(10, 19) << QPointF(8, 26) << QPointF(15, 20);
        bubble.addPolygon(tail);
        p.setPen(QPen(kShade, 1));
        p.setBrush(kInk);
        // Tail and bubble overlap between y 19 and 21; merging them fills that overlap and keeps
        // the outline from crossing the bubble.
        p.drawPath(bubble.simplified());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 130, 0));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(11 + i * 5, 14), 1.6, 1.6);
        break;
    }
    case ToolGlyph::FileManager:
        Folder(p);
        break;
    case ToolGlyph::Options:
        Gear(p, QPointF(16, 16), 8, kInk);
        break;
    case ToolGlyph::ServerFlags:
        p.setPen(InkPen(2));
        p.drawLine(QPointF(9, 6), QPointF(9, 26));
        p.setPen(QPen(kShade, 1));
        p.setBrush(kAccent);
        {
            QPainterPath flag;
            flag.moveTo(10, 7);
            flag.cubicTo(15, 4, 18, 10, 24, 7);
            flag.lineTo(24, 17);
            flag.cubicTo(18, 20, 15, 14, 10, 17);
            flag.closeSubpath();
            p.drawPath(flag);
        }
        break;
    case ToolGlyph::ServerOptions:
        p.setPen(QPen(kShade, 1));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(7, 6, 18, 8), 1.5, 1.5);
        p.drawRoundedRect(QRectF(7, 17, 18, 8), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 160, 0));
        p.drawEllipse(QPointF(21, 10), 1.6, 1.6);
        p.drawEllipse(QPointF(21, 21), 1.6, 1.6);
        p.setPen(QPen(QColor(0, 110, 0), 1.5));
        p.drawLine(QPointF(10, 10), QPointF(17, 10));
        p.drawLine(QPointF(10, 21), QPointF(17, 21));
        break;
    case ToolGlyph::FolderConfiguration:
        Folder(p);
        Gear(p, QPointF(21, 21), 4.5, kInk);
        break;
    case ToolGlyph::NpcList:
        RobotHead(p, QRectF(5, 10, 12, 11));
        ListLines(p, 20, 27, 11, 3);
        break;
    case ToolGlyph::Weapons:
        p.setPen(QPen(kShade, 1));
        p.setBrush(kInk);
        {
            QPolygonF blade;
            blade << QPointF(24, 6) << QPointF(26, 8) << QPointF(13, 21) << QPointF(11, 19);
            p.drawPolygon(blade);
        }
        p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
        // The guard crosses the blade at a right angle through (12, 20), the middle of the blade's
        // lower end, and covers that end because it is painted later.
        p.drawLine(QPointF(9, 17), QPointF(15, 23));
        p.setPen(QPen(kAccent.darker(130), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 21), QPointF(7, 25));
        break;
    case ToolGlyph::Classes: {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(17);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, 32, 30), Qt::AlignCenter, QStringLiteral("{ }"));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(16, 16), 2, 2);
        break;
    }
    case ToolGlyph::LocalNpcs: {
        RobotHead(p, QRectF(4, 11, 12, 11));
        QPainterPath pin;
        pin.addEllipse(QPointF(22, 12), 5, 5);
        QPolygonF point;
        point << QPointF(18, 14) << QPointF(22, 25) << QPointF(26, 14);
        pin.addPolygon(point);
        p.setPen(QPen(kShade, 1));
        p.setBrush(kAccent);
        p.drawPath(pin.simplified());
        p.setBrush(kShade);
        p.drawEllipse(QPointF(22, 12), 1.8, 1.8);
        break;
    }
    case ToolGlyph::NpcLevelList:
        p.setPen(QPen(kShade, 1));
        p.setBrush(kInk);
        p.drawRect(QRectF(6, 6, 20, 20));
        p.setBrush(QColor(0, 160, 0));
        p.drawRect(QRectF(6, 6, 10, 10));
        p.drawRect(QRectF(16, 16, 10, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(21, 11), 2.5, 2.5);
        break;
    }
}

// A rounded tile; the corners stay background so the button's colour shows there.
void Tile(QPainter& p, QRect cell, bool pressed) {
    // Without antialiasing each edge pixel is either tile or background. Blended edge pixels would
    // no longer equal kGlyphBackground, and a search for that exact colour would miss them.
    p.setRenderHint(QPainter::Antialiasing, false);
    // For the cell (0, 0, 32, 32) the face covers pixels 1 to 29 in both directions, so pixel (0,
    // 0) stays background.
    const QRect face = cell.adjusted(1, 1, -2, -2);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, pressed ? QColor(0, 80, 0) : QColor(40, 150, 40));
    fill.setColorAt(1, pressed ? QColor(0, 110, 0) : QColor(0, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(face, 4, 4);
    p.setBrush(Qt::NoBrush);
    // The released tile has bright top and left edges and dark right and bottom ones, which looks
    // raised; pressed swaps them. The lines stop 3 pixels short of the corners to leave the
    // rounding free.
    p.setPen(pressed ? QColor(0, 40, 0) : QColor(150, 240, 150));
    p.drawLine(face.left() + 3, face.top(), face.right() - 3, face.top());
    p.drawLine(face.left(), face.top() + 3, face.left(), face.bottom() - 3);
    p.setPen(pressed ? QColor(120, 210, 120) : QColor(0, 40, 0));
    p.drawLine(face.left() + 3, face.bottom(), face.right() - 3, face.bottom());
    p.drawLine(face.right(), face.top() + 3, face.right(), face.bottom() - 3);
}

} // namespace

QImage DrawToolGlyph(ToolGlyph glyph) {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(kGlyphBackground);
    QPainter p(&image);
    for (int state = 0; state < 2; ++state) {
        const bool pressed = state == 1;
        const QRect cell(state * 32, 0, 32, 32);
        Tile(p, cell, pressed);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        // The pressed picture sits one pixel right and down, like the caption.
        p.translate(cell.left() + (pressed ? 1 : 0), pressed ? 1 : 0);
        // Set after the translation, so the clip moves with the picture: pixels 2 to 28 of the
        // cell when released, 3 to 29 when pressed, which in both cases lies within the tile's
        // face. Without it a stroke could overwrite the background colour around the tile.
        p.setClipRect(QRect(2, 2, 27, 27));
        Pictogram(p, glyph);
        p.restore();
    }
    p.end();
    return image;
}

QImage DrawHeaderPicture() {
    QImage image(530, 160, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(0, 70, 0));
    sky.setColorAt(0.55, QColor(0, 120, 0));
    sky.setColorAt(1, QColor(0, 128, 0));
    p.fillRect(image.rect(), sky);

    // Rolling hills behind the title; dark enough for the lime labels in front.
    QPainterPath far;
    far.moveTo(0, 120);
    far.cubicTo(120, 80, 220, 130, 330, 95);
    far.cubicTo(420, 70, 480, 100, 530, 90);
    far.lineTo(530, 160);
    far.lineTo(0, 160);
    far.closeSubpath();
    p.fillPath(far, QColor(0, 95, 0));
    QPainterPath near;
    near.moveTo(0, 140);
    near.cubicTo(150, 118, 300, 160, 530, 128);
    near.lineTo(530, 160);
    near.lineTo(0, 160);
    near.closeSubpath();
    p.fillPath(near, QColor(0, 128, 0));

    // The glow fades to nothing 150 from its centre, at x 115 and 415, so the left and right sides
    // of the filled rectangle leave no visible edge.
    QRadialGradient glow(QPointF(265, 52), 150);
    glow.setColorAt(0, QColor(140, 255, 140, 90));
    glow.setColorAt(1, QColor(140, 255, 140, 0));
    p.fillRect(QRect(100, 0, 330, 110), glow);

    QFont title(QStringLiteral("DejaVu Sans"));
    // Sized to stay clear of the button rows on both sides (x 104 to 424).
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    // The shadow is painted first, shifted by 2. Box and shadow together span x 112 to 419, inside
    // the free strip between the buttons.
    const QRect titleBox(112, 18, 306, 46);
    p.setPen(QColor(0, 40, 0));
    p.drawText(titleBox.translated(2, 2), Qt::AlignCenter, QStringLiteral("Quarv Admora"));
    p.setPen(QColor(0, 255, 0));
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Quarv Admora"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(13);
    p.setFont(subtitle);
    p.setPen(QColor(200, 255, 200));
    // No QObject here offers tr(), so the context is named by hand; a translation is found under
    // exactly this context and source text.
    p.drawText(QRect(112, 62, 306, 20), Qt::AlignCenter,
               QCoreApplication::translate("MainWindowArt", "remote administration"));
    p.end();
    return image;
}

QPixmap DrawApplicationIcon() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing them makes the corners outside the rounded
    // square transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 60, 0), 1));
    p.setBrush(QColor(0, 150, 0));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("Q"));
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap DrawMessageTrayImage() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(120, 60, 0), 1.5));
    p.setBrush(kAccent);
    p.drawRect(QRectF(3, 8, 26, 17));
    // drawPolyline never fills, so the flap is just two strokes from the upper corners to (16, 18)
    // over the yellow body.
    p.drawPolyline(QPolygonF() << QPointF(3, 8) << QPointF(16, 18) << QPointF(29, 8));
    p.end();
    return QPixmap::fromImage(image);
}
