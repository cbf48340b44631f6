#pragma once

#include "host_services.h"

#include <QMainWindow>

#include <memory>

class AppHostView;
class HostChannels;

// The application's one window. Its set-up installs the view that hosts the
// application, registers the plug-ins and sets up the host's own channels;
// it holds no application logic.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // With the program's own services (HostServices::standard()).
    explicit MainWindow(QWidget* parent = nullptr);
    explicit MainWindow(HostServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppHostView* hostView() const { return hostView_; }

private:
    void setUp(HostServices services);

    AppHostView* hostView_ = nullptr;
    // Goes before the view and its messenger, so its channels unregister first.
    std::unique_ptr<HostChannels> hostChannels_;
};
