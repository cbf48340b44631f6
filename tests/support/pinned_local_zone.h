#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The process's local time zone is `zone` while this lives; the one before comes back after.
class PinnedLocalZone {
public:
    explicit PinnedLocalZone(const char* zone)
        : previous_(qgetenv("TZ")), hadPrevious_(qEnvironmentVariableIsSet("TZ")) {
        set(zone);
    }
    ~PinnedLocalZone() {
        if (hadPrevious_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    PinnedLocalZone(const PinnedLocalZone&) = delete;
    PinnedLocalZone& operator=(const PinnedLocalZone&) = delete;

    void set(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }

private:
    QByteArray previous_;
    bool hadPrevious_;
};
