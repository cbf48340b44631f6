/*
 * Reads a named auth fixture as a JSON object; any other JSON reads as empty.
 */
#pragma once

#include "json_fixture.h"
#include "test_env_path.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

inline QJsonObject authFixture(const char* name) {
    return jsonFixture(testEnvPath("AUTH_FIXTURES_DIR"), QLatin1String(name)).toObject();
}
