/*
 * Shows the messaging windows with the application font enlarged by half and checks that no
 * caption is cut off. The font is changed before the fixture makes its windows, so their layouts
 * are built with it from the start. ExpectWholeCaptions then shows a window and compares its
 * labels, buttons and group boxes with the room their text needs.
 */
#include "MessagingSession.h"
#include "protocol/Recipients.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Every messaging window made and shown at one and a half times the usual font.
class LargerFontTest : public MessagingSession {
protected:
    static void SetUpTestSuite() {
        s_usualFont = new QFont(QApplication::font());
        QFont larger = *s_usualFont;
        // Needs a usual font sized in points, because pointSizeF is -1 for a font sized in pixels.
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        QApplication::setFont(larger);
    }

    static void TearDownTestSuite() {
        // The font belongs to the whole application, so without this later suites in the same
        // process would run with the larger one.
        QApplication::setFont(*s_usualFont);
        delete s_usualFont;
        s_usualFont = nullptr;
    }

    // Labels, buttons and group box titles get at least the room their text asks for.
    static void ExpectWholeCaptions(QWidget& window) {
        window.show();
        // Widget sizes are only final once the window has been laid out and shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            // A wrapped label may be narrower than its text, so what counts is whether its height
            // holds the lines at its present width.
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            } else {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
        for (const QGroupBox* box : window.findChildren<QGroupBox*>())
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title())) << box->title().toStdString();
    }

    // A pointer, so that the font is copied only after the application exists and not during
    // static initialisation.
    static QFont* s_usualFont;
};

QFont* LargerFontTest::s_usualFont = nullptr;

TEST_F(LargerFontTest, EveryCaptionShowsWhole) {
    ExpectWholeCaptions(sendFrame);
    ExpectWholeCaptions(warpFrame);
    ExpectWholeCaptions(chatWindow);
    ExpectWholeCaptions(history);
    editors().openWriter(MakeRecipients({4}), QStringLiteral("somebody"), &playerStats);
    // Checked first, because front() on an empty list is undefined.
    ASSERT_EQ(editors().openWriters().size(), 1u);
    ExpectWholeCaptions(*editors().openWriters().front());
}

} // namespace
