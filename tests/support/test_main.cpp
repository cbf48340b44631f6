#include <QApplication>

#include <gtest/gtest.h>

// Every test process runs a real QApplication on the offscreen platform so
// widgets, timers, sockets and queued calls behave as in the app.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
