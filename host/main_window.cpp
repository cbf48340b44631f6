#include "main_window.h"

#include "app_host_view.h"
#include "generated_plugin_registrant.h"
#include "host_channels.h"

MainWindow::MainWindow(QWidget* parent) : MainWindow(HostServices::standard(), parent) {
}

MainWindow::MainWindow(HostServices services, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Velmora"));
    resize(1280, 800);
    setUp(std::move(services));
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
