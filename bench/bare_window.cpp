// A bare Qt Widgets window of the app's size: what start_to_first_window.sh compares the
// app's start with.
#include "first_window_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    installFirstWindowProbe(&window);
    window.show();
    return application.exec();
}
