#include "main.h"

#include "placeholder_page.h"

#include "framework/navigation/navigator.h"

#include <QLayout>
#include <QWidget>

void appMain(QWidget* hostView, BinaryMessenger* messenger) {
    (void)messenger;
    auto* navigator = new Navigator(hostView);
    navigator->setObjectName(QStringLiteral("rootNavigator"));
    navigator->setHome(new PlaceholderPage, QStringLiteral("/"));
    if (hostView->layout()) {
        hostView->layout()->addWidget(navigator);
    }
}
