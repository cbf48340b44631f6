#include "main_window.h"

#include "app_host_view.h"
#include "generated_plugin_registrant.h"
#include "host_channels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>

MainWindow::MainWindow(QWidget* parent) : MainWindow(HostServices::standard(), parent) {
}

MainWindow::MainWindow(HostServices services, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Velmora"));
    resize(1280, 800);
    setUp(std::move(services));
    // A quit (the application menu, the dock, the session) asks like a close does.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::setUp(HostServices services) {
    hostView_ = new AppHostView;
    // The window keeps the size and place it had, whatever size the view asks for.
    const QRect frame = geometry();
    setCentralWidget(hostView_);
    setGeometry(frame);
    registerGeneratedPlugins(hostView_);
    hostChannels_ = std::make_unique<HostChannels>(hostView_->messenger(), std::move(services));
    hostChannels_->setUp();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (exitAllowed_ || !exitHook_) {
        QMainWindow::closeEvent(event);
        return;
    }
    const QPointer<MainWindow> self(this);
    const auto proceed = [self] {
        if (self) {
            self->exitAllowed_ = true;
            self->close();
        }
    };
    if (exitHook_(proceed)) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::Quit && !exitAllowed_ && exitHook_) {
        const QPointer<MainWindow> self(this);
        const auto proceed = [self] {
            if (self) {
                // The last window closing ends the program (quitOnLastWindowClosed).
                self->exitAllowed_ = true;
                self->close();
            }
        };
        if (!exitHook_(proceed)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
