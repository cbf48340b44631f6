#pragma once

#include "json_fixture.h"
#include "test_env_path.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The JSON of tests/fixtures/meeting_minute/<name>.
inline QJsonValue minuteFixture(const QString& name) {
    return jsonFixture(testEnvPath("MEETING_MINUTE_FIXTURES_DIR"), name);
}

inline QJsonObject minuteJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

#include <ctime>

// The process's local zone is `zone` while this lives (each test runs in its own process).
class ScopedMinuteTimeZone {
public:
    explicit ScopedMinuteTimeZone(const char* zone)
        : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedMinuteTimeZone() {
        if (had_) {
            qputenv("TZ", saved_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    ScopedMinuteTimeZone(const ScopedMinuteTimeZone&) = delete;
    ScopedMinuteTimeZone& operator=(const ScopedMinuteTimeZone&) = delete;

private:
    QByteArray saved_;
    bool had_;
};
