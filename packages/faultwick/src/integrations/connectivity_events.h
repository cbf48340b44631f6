#pragma once

#include <QObject>

namespace faultwick {

// Whether any network is available, reported on every change (never the same value twice in a
// row). The start feeds it to the drain scheduler; tests drive their own.
class ConnectivityEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void onlineChanged(bool online);
};

} // namespace faultwick
