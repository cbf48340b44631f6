/*
 * Reads the identity from Qt's application properties and splits the version at its first plus
 * sign.
 */
#include "app_bundle_info.h"

#include <QCoreApplication>
#include <QGuiApplication>

AppBundleInfo AppBundleInfo::current() {
    AppBundleInfo info;
    info.name = QGuiApplication::applicationDisplayName();
    info.identifier = QGuiApplication::desktopFileName();
    const QString fullVersion = QCoreApplication::applicationVersion();
    const qsizetype plus = fullVersion.indexOf(QLatin1Char('+'));
    // "1.2+3+4" gives version "1.2" and build "3+4"; without a plus the build is empty.
    info.version = plus < 0 ? fullVersion : fullVersion.left(plus);
    info.build = plus < 0 ? QString() : fullVersion.mid(plus + 1);
    return info;
}
