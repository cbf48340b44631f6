#include "app_host_view.h"
#include "main_window.h"

#include "app/main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmora"));
    application.setOrganizationName(QStringLiteral("Velmora"));
    // Closing the window ends the program.
    application.setQuitOnLastWindowClosed(true);

    MainWindow window;
    appMain(window.hostView(), window.hostView()->messenger());
    window.show();
    return application.exec();
}
