/*
 * Loads canned JSON replies by file name from the folder that COMPANY_API_FIXTURES_DIR points to.
 */
#include "company_api_fixture.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

QJsonValue companyFixture(const QString& name) {
    return jsonFixture(testEnvPath("COMPANY_API_FIXTURES_DIR"), name);
}
