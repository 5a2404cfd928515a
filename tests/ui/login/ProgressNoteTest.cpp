/*
 * Checks that the progress note waits for its first paint no longer than it is told to, and that
 * it grows with its text. Each wait is timed from outside, and painted() tells whether the paint
 * came or the time ran out.
 */
#include "ui/login/ProgressNote.h"

#include "LoginTestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ProgressNote, IsTheGreenNoteAndItsWaitIsBounded) {
    ProgressNote note;
    EXPECT_EQ(note.windowTitle(), "Short Message");
    EXPECT_EQ(note.size(), QSize(274, 100));
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(note.findChild<QLabel*>("textLabel")->wordWrap());
    EXPECT_FALSE(note.painted());

    QElapsedTimer clock;
    clock.start();
    note.showUntilPainted(3000);
    EXPECT_TRUE(note.painted());
    EXPECT_LT(clock.elapsed(), 3000);
    const QImage shot = note.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 128, 0));
    note.hide();

    // A note that never paints costs the bound, not a hang.
    note.setUpdatesEnabled(false);
    clock.restart();
    note.showUntilPainted(200);
    // The note had painted earlier in this test, so showing it again must have reset the flag.
    EXPECT_FALSE(note.painted());
    // Less than the 200 asked for, which leaves room for coarse timers.
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), 3000);
}

// A large font wraps the text to more lines: the note grows to hold them.
TEST(ProgressNote, ItsTextShowsWholeAtALargerFont) {
    for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const ScaledApplicationFont font(scale);
        ProgressNote note;
        note.showProgress(QStringLiteral("Quarv Server List"), QStringLiteral("Connecting to server ..."));
        const QLabel* label = note.findChild<QLabel*>("textLabel");
        EXPECT_EQ(note.width(), 274);
        EXPECT_GE(note.height(), 100);
        // Compares the label with the height its wrapped text needs at its present width.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_EQ(note.windowTitle(), "Quarv Server List");
        EXPECT_EQ(note.text(), "Connecting to server ...");
    }
}

} // namespace
