#pragma once

#include <QString>

// The running application's identity, read anew from Qt's application
// properties: the Linux counterpart of a macOS main bundle's information.
// The host sets the version as "<version>+<build>" (for example "1.4.0+212").
struct AppBundleInfo {
    // The display name, else the application name.
    QString name;
    // The desktop file name: the application's id on Linux desktops.
    QString identifier;
    // The application version before its first "+", and what follows it.
    QString version;
    QString build;

    static AppBundleInfo current();
};
