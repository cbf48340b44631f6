/*
 * Gives tests meeting-minute JSON, either from fixture files or from literal text.
 */
#pragma once

#include "json_fixture.h"
#include "pinned_local_zone.h"
#include "test_env_path.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The JSON of tests/fixtures/meeting_minute/<name>.
inline QJsonValue minuteFixture(const QString& name) {
    return jsonFixture(testEnvPath("MEETING_MINUTE_FIXTURES_DIR"), name);
}

// Malformed text, or JSON whose root is not an object, gives an empty object without an error.
inline QJsonObject minuteJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

#include <ctime>
