/*
 * Loads a named JSON fixture from the directory testEnvPath() gives for
 * TICKET_RECORDS_FIXTURES_DIR and picks one row of an array by its id.
 */
#include "ticket_records_fixture.h"

#include "json_fixture.h"
#include "test_env_path.h"

#include <QJsonArray>

#include <gtest/gtest.h>

QJsonValue recordsFixture(const QString& name) {
    return jsonFixture(testEnvPath("TICKET_RECORDS_FIXTURES_DIR"), name);
}

QJsonObject recordsFixtureRow(const QString& name, const QString& id) {
    for (const QJsonValue& row : recordsFixture(name).toArray()) {
        if (row.toObject().value(QStringLiteral("id")).toString() == id) {
            return row.toObject();
        }
    }
    // Marks the test failed without stopping it, so the caller goes on with an empty object.
    ADD_FAILURE() << "no row " << id.toStdString() << " in " << name.toStdString();
    return {};
}

QDateTime utcTime(int year, int month, int day, int hour, int minute, int msec) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, 0, msec), Qt::UTC);
}
