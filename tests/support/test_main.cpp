#include <QApplication>

#include <gtest/gtest.h>

// Every test process runs a real QApplication on the offscreen platform so
// widgets, timers, sockets and queued calls behave as in the app.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No test reaches the desktop's session bus: a keyring or accessibility daemon
    // there (alive, or going away) would make start-up wait on it. Tests that need a
    // bus start a private one and connect by address, or run the whole program under a
    // throwaway bus that says so.
    if (qgetenv("VELMORA_TEST_SESSION_BUS") != "throwaway") {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-session-bus");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Objects a test let go of with deleteLater() after its last event loop: left alone,
    // a network client's thread would still run while the process exits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
