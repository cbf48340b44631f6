#pragma once

#include "db/app_database.h"
#include "framework/channels/binary_messenger.h"

#include <QPointer>

#include <memory>

class TimeSource;

namespace faultwick {

class AppLifecycle;
class ConnectivityEvents;

// What the library needs of the process around it, handed to ErrorReportStartup::init. Only
// the messenger has no default: without it the plug-in counts as missing (no crash recorder,
// no device or application information).
struct ErrorReportPlatform {
    // The messenger of the window the host registered the plug-in "faultwick" on.
    QPointer<BinaryMessenger> messenger;
    // Every timer and "now" of the library; null: the process-wide real clock. Must outlive
    // the library.
    TimeSource* timeSource = nullptr;
    // Null: the running QGuiApplication's lifecycle (QtAppLifecycle).
    std::shared_ptr<AppLifecycle> lifecycle;
    // Null: QNetworkInformation's reachability (QtConnectivityEvents).
    std::shared_ptr<ConnectivityEvents> connectivity;
    // The private support folder (database, crash files) and the documents folder (where
    // earlier builds kept them).
    AppDatabase::Location folders = AppDatabase::Location::platform();
};

} // namespace faultwick
