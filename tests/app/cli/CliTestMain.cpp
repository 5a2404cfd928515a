#include <QCoreApplication>
#include <gtest/gtest.h>

// admora-cli has no windows, and neither have its tests: the event loop of Qt Core alone.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
