#pragma once

#include "host_services.h"

#include <QMainWindow>

#include <functional>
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

    // Asked on every close of the window and every quit of the program: true lets it go
    // ahead now; false holds it, and the hook calls `proceed` later if it may go ahead after
    // all. The application installs it (the window keeps no exit logic of its own).
    using ExitRequestHook = std::function<bool(std::function<void()> proceed)>;
    void setExitRequestHook(ExitRequestHook hook) { exitHook_ = std::move(hook); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp(HostServices services);

    AppHostView* hostView_ = nullptr;
    // Goes before the view and its messenger, so its channels unregister first.
    std::unique_ptr<HostChannels> hostChannels_;
    ExitRequestHook exitHook_;
    // Set once the hook let the exit go ahead, so the close it asks for passes.
    bool exitAllowed_ = false;
};
