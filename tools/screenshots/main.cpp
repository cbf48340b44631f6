// Renders the app's screens into PNG files for people to look at.
#include "app/main.h"
#include "app_host_view.h"
#include "main_window.h"

#include "core/session/app_keys.h"

#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

bool save(QWidget& widget, const QDir& dir, const QString& name) {
    settle();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    QDir().mkpath(out.path());

    MainWindow window;
    appMain(window.hostView(), window.hostView()->messenger());
    window.show();
    // Start-up runs asynchronously; wait for the root navigator.
    QElapsedTimer waited;
    waited.start();
    while (!navigatorKey.currentState() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return save(window, out, QStringLiteral("sign_in")) ? 0 : 1;
}
