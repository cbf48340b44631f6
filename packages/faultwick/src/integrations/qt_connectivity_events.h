#pragma once

#include "integrations/connectivity_events.h"

#include <optional>

namespace faultwick {

// Connectivity from QNetworkInformation's reachability (online = anything better than
// disconnected). Where no backend loads (a headless machine without NetworkManager) it
// reports nothing, and drains then run only at start and on resume.
class QtConnectivityEvents final : public ConnectivityEvents {
    Q_OBJECT
public:
    explicit QtConnectivityEvents(QObject* parent = nullptr);

    // False when no backend could be loaded.
    bool isAvailable() const { return available_; }

private:
    void report(bool online);

    bool available_ = false;
    std::optional<bool> last_;
};

} // namespace faultwick
