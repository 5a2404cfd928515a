/*
 * Checks the painted tool button in two ways: by drawing it into an image and examining the
 * pixels, and by sending it mouse, key and accessibility input while a signal spy counts its
 * clicks. The caption tests compare exact colours, which works because CaptionFont turns smoothing
 * off; RenderCaption draws a fresh button each time and InkOf extracts one colour's count, place
 * and shape. The click tests replay a list of steps through Mouse, which remembers the held
 * buttons from one step to the next.
 */
#include "ui/main/PaintedToolButton.h"
#include "support/RowPrinting.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using RowPrinting::PrintTo;

// Red is the colour of the letter after an ampersand, black that of the other letters, and white
// the ground that Render lays down first.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Solid letters, so every caption pixel is exactly the pen colour or the background.
QFont CaptionFont(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels rather than points, so the letters keep their size whatever the screen's resolution
    // is.
    font.setPixelSize(13);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QImage Render(PaintedToolButton& button) {
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(kWhite);
    // Passing DrawChildren alone leaves out the window background that Qt would otherwise draw, so
    // whatever the button does not paint stays white.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Pressing calls the button's handler directly, without a mouse event, and has to come before
// Render, which draws the state of that moment.
QImage RenderCaption(const QString& caption, int width = 96, bool bold = false, bool pressed = false) {
    PaintedToolButton button;
    button.resize(width, 32);
    button.setFont(CaptionFont(bold));
    button.setCaption(caption);
    if (pressed)
        button.onMousePressed(Qt::LeftButton);
    return Render(button);
}

struct Ink {
    int count = 0;
    QRect box;
    // The pixels of the colour inside their bounding box, as a mask.
    QImage mask;
};

// Goes over the image twice: first to count the matching pixels and find their bounding box, then
// to copy that box into a mask. As the mask is cut to the box, the same letter drawn at two places
// gives equal masks. Without a match the box and the mask stay null.
Ink InkOf(const QImage& image, const QColor& colour) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                ++ink.count;
                // Uniting with a null rectangle gives the other one, so the first pixel found
                // starts the box.
                ink.box |= QRect(x, y, 1, 1);
            }
    if (ink.count == 0)
        return ink;
    ink.mask = QImage(ink.box.size(), QImage::Format_Mono);
    // A QImage made from a size has undefined contents, so zeros are written too; otherwise equal
    // shapes could compare as different.
    for (int y = 0; y < ink.box.height(); ++y)
        for (int x = 0; x < ink.box.width(); ++x)
            ink.mask.setPixel(x, y, image.pixelColor(ink.box.x() + x, ink.box.y() + y) == colour ? 1 : 0);
    return ink;
}

TEST(PaintButtonCaption, AnAmpersandMakesTheNextLetterRed) {
    const QImage file = RenderCaption(QStringLiteral("&File"));
    const Ink red = InkOf(file, kRed);
    const Ink black = InkOf(file, kBlack);
    ASSERT_GT(red.count, 0);
    ASSERT_GT(black.count, 0);
    EXPECT_LT(red.box.right(), black.box.left());
    // The red letter is an F and the black ones are "ile", each drawn as on their own.
    const Ink f = InkOf(RenderCaption(QStringLiteral("F")), kBlack);
    const Ink ile = InkOf(RenderCaption(QStringLiteral("ile")), kBlack);
    // Masks ignore the position, which differs here because "F" alone is centred on its own width.
    // Only the height is comparable, and the next check does that.
    EXPECT_EQ(red.mask, f.mask);
    EXPECT_EQ(red.box.top(), f.box.top());
    EXPECT_EQ(black.mask, ile.mask);
}

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct InkCase {
    const char* label;
    QString caption;
    // Captions whose black letters together make this one's.
    std::vector<QString> parts;
};

class PaintButtonBlackCaption : public testing::TestWithParam<InkCase> {};

// Compares amounts of ink, not places: "A&&B" must have as many black pixels as "A", "&&" and "B"
// drawn separately. This holds as long as neighbouring letters do not overlap.
TEST_P(PaintButtonBlackCaption, DrawsOnlyTheseLettersInBlack) {
    const InkCase& c = GetParam();
    const QImage image = RenderCaption(c.caption);
    EXPECT_EQ(InkOf(image, kRed).count, 0);
    int expected = 0;
    for (const QString& part : c.parts)
        expected += InkOf(RenderCaption(part), kBlack).count;
    // Guards against a caption that draws nothing at all, where 0 would equal 0.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(InkOf(image, kBlack).count, expected);
}

// The last argument names each case by its label, which gives names such as
// Captions/PaintButtonBlackCaption.DrawsOnlyTheseLettersInBlack/PlainText.
INSTANTIATE_TEST_SUITE_P(
    Captions, PaintButtonBlackCaption,
    testing::Values(InkCase{"DoubledAmpersandIsOneBlackAmpersand", "A&&B", {"A", "&&", "B"}},
                    InkCase{"TrailingAmpersandDrawsNothing", "AB&", {"A", "B"}},
                    InkCase{"PlainText", "Go", {"G", "o"}}),
    [](const testing::TestParamInfo<InkCase>& info) { return std::string(info.param.label); });

TEST(PaintButtonCaption, PressedCaptionMovesOnePixelRightAndDown) {
    const Ink released = InkOf(RenderCaption(QStringLiteral("&File")), kRed);
    const Ink pressed = InkOf(RenderCaption(QStringLiteral("&File"), 96, false, true), kRed);
    EXPECT_EQ(pressed.box, released.box.translated(1, 1));
}

TEST(PaintButtonCaption, TheWholeCaptionCentresItsLetters) {
    // "&&" counts as two characters of width: the black "&" sits left of the middle.
    const Ink alone = InkOf(RenderCaption(QStringLiteral("&&"), 96), kBlack);
    const QFontMetrics metrics(CaptionFont(false));
    // If one "&" were 10 pixels wide, "&&" would take 20 and start at (96 - 20) / 2 = 38, and the
    // single sign drawn would have to lie within 38 to 47.
    const int left = (96 - metrics.horizontalAdvance(QStringLiteral("&&"))) / 2;
    EXPECT_GE(alone.box.left(), left);
    EXPECT_LT(alone.box.right(), left + metrics.horizontalAdvance(QLatin1Char('&')));
}

// At 40 pixels the long caption is too wide in bold, so asking for bold gives the same image as
// not asking. At 96 pixels "Hi" fits and stays bold.
TEST(PaintButtonCaption, BoldIsDroppedOnlyWhenTheCaptionDoesNotFit) {
    const QString wide = QStringLiteral("Wide caption");
    EXPECT_EQ(RenderCaption(wide, 40, true), RenderCaption(wide, 40, false));
    const QString narrow = QStringLiteral("Hi");
    EXPECT_NE(RenderCaption(narrow, 96, true), RenderCaption(narrow, 96, false));
}

// Two pictures of 32 by 32 side by side: the left one, with a blue square, for the released button
// and the right one, with a yellow square, for the pressed one. The magenta ground is what the
// button replaces with its own colour.
QImage TwoStateGlyph() {
    QImage glyph(64, 32, QImage::Format_ARGB32);
    glyph.fill(QColor(255, 0, 255));
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            glyph.setPixelColor(x, y, QColor(0, 0, 255));
            glyph.setPixelColor(x + 32, y, QColor(255, 255, 0));
        }
    // Close to the background but not it: stays as drawn.
    glyph.setPixelColor(2, 2, QColor(254, 0, 255));
    return glyph;
}

TEST(PaintButtonGlyph, ShowsTheStatePictureOnTheButtonsColour) {
    PaintedToolButton button;
    button.resize(32, 32);
    button.setGlyph(TwoStateGlyph());
    button.setColor(QColor(0, 128, 0));

    const QImage released = Render(button);
    EXPECT_EQ(released.pixelColor(0, 0), QColor(0, 128, 0));
    EXPECT_EQ(released.pixelColor(31, 31), QColor(0, 128, 0));
    EXPECT_EQ(released.pixelColor(12, 12), QColor(0, 0, 255));
    // Differs from the ground by a single step of red, so it shows that only the exact colour is
    // replaced.
    EXPECT_EQ(released.pixelColor(2, 2), QColor(254, 0, 255));

    button.onMousePressed(Qt::LeftButton);
    const QImage pressed = Render(button);
    EXPECT_EQ(pressed.pixelColor(0, 0), QColor(0, 128, 0));
    EXPECT_EQ(pressed.pixelColor(12, 12), QColor(255, 255, 0));
}

TEST(PaintButtonGlyph, DefaultsToTheWindowColourAndTakesTheFocusByTabOnly) {
    PaintedToolButton button;
    EXPECT_EQ(button.color(), button.palette().color(QPalette::Base));
    // A click leaves the focus where it was, on the command line.
    EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(button.isPressed());
}

// keyClick sends a press and a release, so a count of 1 also shows that only one of them clicks.
// The keypad's Enter comes with its own modifier, which must not block it as Ctrl does.
TEST(PaintButtonKeyboard, SpaceAndEnterPressItOtherKeysDoNot) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {
        {"space", Qt::Key_Space, Qt::NoModifier, 1},
        {"return", Qt::Key_Return, Qt::NoModifier, 1},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"ctrl+space", Qt::Key_Space, Qt::ControlModifier, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        PaintedToolButton button;
        QSignalSpy clicked(&button, &PaintedToolButton::clicked);
        QTest::keyClick(&button, c.key, c.modifiers);
        EXPECT_EQ(clicked.count(), c.clicks) << c.name;
    }
}

TEST(PaintButtonKeyboard, AScreenReaderSeesAButtonNamedByItsToolThatItCanPress) {
    PaintedToolButton button;
    button.setToolTip(QStringLiteral("Player List\nF2"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), "Player List") << "the first line of the tooltip";
    button.setAccessibleName(QStringLiteral("Players"));
    // The same interface object is asked again, so the name has to be worked out at each call,
    // with an explicit accessible name going before the tooltip.
    EXPECT_EQ(face->text(QAccessible::Name), "Players");
    QSignalSpy clicked(&button, &PaintedToolButton::clicked);
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}

enum class Step { PressLeft, PressRight, ReleaseLeft, ReleaseRight, ReleaseLeftOutside, MoveIn, MoveOut, DoubleLeft };

struct ClickCase {
    const char* label;
    std::vector<Step> steps;
    int clicks;
    bool pressedAfter;
};

// Sends mouse events as the platform would, keeping track of the buttons held.
class Mouse final {
public:
    // Keeps a reference, so the button has to outlive this object.
    explicit Mouse(PaintedToolButton& button) : m_button(button) {}
    void Do(Step step);

private:
    PaintedToolButton& m_button;
    Qt::MouseButtons m_held;
};

void Mouse::Do(Step step) {
    const QPoint inside(10, 10);
    // Outside because the test makes the button 32 pixels wide.
    const QPoint outside(40, 10);
    // The held buttons are updated before the event is built, because Qt reports a button as held
    // in its own press event and as no longer held in its release event.
    const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton changed) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            m_held |= changed;
        if (type == QEvent::MouseButtonRelease)
            m_held &= ~Qt::MouseButtons(changed);
        QMouseEvent event(type, point, m_button.mapToGlobal(point), changed, m_held, Qt::NoModifier);
        // Goes straight to the button without a hit test, so the outside points arrive too, as
        // they do on a platform while the mouse is grabbed.
        QApplication::sendEvent(&m_button, &event);
    };
    switch (step) {
    case Step::PressLeft:
        return send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    case Step::PressRight:
        return send(QEvent::MouseButtonPress, inside, Qt::RightButton);
    case Step::ReleaseLeft:
        return send(QEvent::MouseButtonRelease, inside, Qt::LeftButton);
    case Step::ReleaseRight:
        return send(QEvent::MouseButtonRelease, inside, Qt::RightButton);
    case Step::ReleaseLeftOutside:
        return send(QEvent::MouseButtonRelease, outside, Qt::LeftButton);
    case Step::MoveIn:
        return send(QEvent::MouseMove, inside, Qt::NoButton);
    case Step::MoveOut:
        return send(QEvent::MouseMove, outside, Qt::NoButton);
    case Step::DoubleLeft:
        // Stands in place of the second press, so a full double click is press, release, this and
        // release.
        return send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton);
    }
}

class PaintButtonClicks : public testing::TestWithParam<ClickCase> {};

// Counts the clicks of a whole sequence and then looks at the state it leaves, so a button stuck
// down is found even when the count is right.
TEST_P(PaintButtonClicks, ClickOnlyForAPressThatNeverLeftTheButton) {
    const ClickCase& c = GetParam();
    PaintedToolButton button;
    button.resize(32, 32);
    QSignalSpy clicked(&button, &PaintedToolButton::clicked);
    Mouse mouse(button);
    for (Step step : c.steps)
        mouse.Do(step);
    EXPECT_EQ(clicked.count(), c.clicks);
    EXPECT_EQ(button.isPressed(), c.pressedAfter);
}

using enum Step;
// With both buttons down, the right one's release already clicks and ends the press; the left
// one's release then finds nothing pressed, which makes one click in all.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PaintButtonClicks,
    testing::Values(ClickCase{"LeftPressAndRelease", {PressLeft, ReleaseLeft}, 1, false},
                    ClickCase{"HeldDown", {PressLeft, MoveIn}, 0, true},
                    ClickCase{"MovedOutBeforeRelease", {PressLeft, MoveOut, ReleaseLeft}, 0, false},
                    ClickCase{"MovingBackInDoesNotPressAgain", {PressLeft, MoveOut, MoveIn, ReleaseLeft}, 0, false},
                    ClickCase{"RightButtonNeverPresses", {PressRight, ReleaseRight}, 0, false},
                    ClickCase{"RightReleaseClicksWhileLeftHeld",
                              {PressLeft, PressRight, ReleaseRight, ReleaseLeft},
                              1,
                              false},
                    // The release itself is not checked for position; only a move out unpresses.
                    ClickCase{"ReleaseWithoutMoveOut", {PressLeft, ReleaseLeftOutside}, 1, false},
                    ClickCase{"DoubleClickClicksTwice", {PressLeft, ReleaseLeft, DoubleLeft, ReleaseLeft}, 2, false}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.label); });

} // namespace
