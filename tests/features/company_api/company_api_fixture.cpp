/*
 * Reads the named JSON fixture from the directory fixed at build time by COMPANY_API_FIXTURES_DIR.
 */
#include "company_api_fixture.h"
#include "json_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

QJsonValue companyFixture(const QString& name) {
    return jsonFixture(QStringLiteral(COMPANY_API_FIXTURES_DIR), name);
}
