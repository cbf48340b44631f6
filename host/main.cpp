#include "app_host_view.h"
#include "main_window.h"

#include "app/main.h"

#include "integrations/reporting_application.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Exceptions escaping an event handler reach error reporting instead of ending the program.
    faultwick::ReportingApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmora"));
    application.setOrganizationName(QStringLiteral("Velmora"));
    application.setApplicationVersion(QStringLiteral(VELMORA_VERSION_NAME));
    // Closing the window ends the program.
    application.setQuitOnLastWindowClosed(true);

    MainWindow window;
    appMain(window.hostView(), window.hostView()->messenger());
    window.show();
    return application.exec();
}
