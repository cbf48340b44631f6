/*
 * Reads one fixture file whole and parses it, turning each failure into a test failure plus an
 * undefined value.
 */
#include "json_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

QJsonValue jsonFixture(const QString& dir, const QString& name) {
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE does not end the test, so the caller still gets a value back and carries on
        // with it.
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return QJsonValue(QJsonValue::Undefined);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "fixture " << name.toStdString() << " is not JSON";
        return QJsonValue(QJsonValue::Undefined);
    }
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}
