#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>

// The platform refused or failed to open an address; StoreLauncher answers false for it.
class PlatformLaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a release's download link in an external application (normally the browser).
// The application half gives the opener, so this package needs none of its utilities.
class StoreLauncher {
public:
    // True when the platform accepted the address.
    using Opener = std::function<QCoro::Task<bool>(QString address)>;

    explicit StoreLauncher(Opener opener);

    // False for an empty address, without an opener, or on a PlatformLaunchError;
    // other errors propagate.
    QCoro::Task<bool> openDownloadLink(QString address) const;

private:
    Opener opener_;
};
