/*
 * Reduces Qt's reachability levels to online or offline and emits onlineChanged when that answer
 * flips. Without a backend the constructor returns before connecting, and the object stays silent.
 */
#include "integrations/qt_connectivity_events.h"

#include <QNetworkInformation>

namespace faultwick {

namespace {

// Local and Site count as online too; Unknown counts as offline.
bool isOnline(QNetworkInformation::Reachability reachability) {
    return reachability != QNetworkInformation::Reachability::Disconnected &&
           reachability != QNetworkInformation::Reachability::Unknown;
}

} // namespace

QtConnectivityEvents::QtConnectivityEvents(QObject* parent) : ConnectivityEvents(parent) {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information) {
        return;
    }
    available_ = true;
    connect(
        information, &QNetworkInformation::reachabilityChanged, this,
        [this](QNetworkInformation::Reachability reachability) { report(isOnline(reachability)); });
}

void QtConnectivityEvents::report(bool online) {
    // `last_` starts empty and equals neither bool, so the first report is emitted; a later step
    // from Site to Online is not.
    if (last_ == online) {
        return;
    }
    last_ = online;
    emit onlineChanged(online);
}

} // namespace faultwick
