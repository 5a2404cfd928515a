#include "ui/common/UiServices.h"

#include "core/Clock.h"
#include "support/FakeUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the real box looked like when it came up, before the test answered it.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool onTop = false;
};

const QString kHostile = QStringLiteral("<img src=/dev/zero><a href=\"file:///\">open</a>");

// Server text in a box is shown as it is: no markup, no image loads, no links to click.
TEST(QtUiServicesTest, BoxesShowServerTextAsPlainText) {
    FakeClock clock;
    QtUiServices services(clock);
    struct Row {
        const char* name;
        std::function<void()> open;
        QMessageBox::StandardButton button;
        bool onTop;
    };
    bool answer = true;
    const Row rows[] = {
        {"message", [&] { services.ShowMessageBox(nullptr, "Error", kHostile, BoxIcon::Error); },
         QMessageBox::Ok, false},
        {"on top", [&] { services.ShowMessageBoxOnTop(nullptr, "Quarv Admora", kHostile, BoxIcon::Error); },
         QMessageBox::Ok, true},
        {"question", [&] { answer = services.AskOkCancel(nullptr, "Question", kHostile); },
         QMessageBox::Cancel, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeenBox seen;
        QTimer::singleShot(0, [&seen, &row] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = {box->text(), box->textFormat(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
            box->button(row.button)->click();
        });
        row.open();
        EXPECT_EQ(seen.text, kHostile);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.onTop, row.onTop);
    }
    EXPECT_FALSE(answer) << "Cancel answers false";
}

} // namespace
