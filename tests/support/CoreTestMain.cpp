#include <QCoreApplication>
#include <gtest/gtest.h>

// For tests below the windows: timers and sockets run under the event loop of an
// application object that knows no display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
