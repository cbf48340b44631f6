#include "app_host_view.h"
#include "app_links_host.h"
#include "first_window_probe.h"
#include "main_window.h"

#include "app/main.h"

#include "integrations/reporting_application.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    // Without TZ the C library checks /etc/localtime on every local-time conversion (a file
    // lookup each, thousands per cache read); naming the same file reads it once.
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
    }
    // Exceptions escaping an event handler reach error reporting instead of ending the program.
    faultwick::ReportingApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmora"));
    application.setOrganizationName(QStringLiteral("Velmora"));
    application.setApplicationVersion(QStringLiteral(VELMORA_VERSION_NAME));
    // Closing the window ends the program.
    application.setQuitOnLastWindowClosed(true);

    // One program per user: a later start hands its link to the running one and ends.
    AppLinksHost appLinks(AppLinksHost::defaultServerName());
    const std::optional<QUrl> link = AppLinksHost::linkFromArguments(application.arguments());
    if (appLinks.handOff(link)) {
        return 0;
    }
    appLinks.listen();
    appLinks.watchOpenEvents(&application);

    int exitCode = 0;
    {
        MainWindow window;
        appLinks.attach(window.hostView()->messenger());
        QObject::connect(&appLinks, &AppLinksHost::activationRequested, &window, [&window] {
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.show();
            window.raise();
            window.activateWindow();
        });
        if (link) {
            appLinks.deliver(*link);
        }
        appMain(window.hostView(), window.hostView()->messenger());
        window.setExitRequestHook(appExitRequestHook());
        installFirstWindowProbe(&window);
        window.show();
        exitCode = application.exec();
    }
    // What the window let go of with deleteLater() as it closed: no event loop runs after
    // exec(), and a network client left alive would keep its thread running while the
    // process exits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
