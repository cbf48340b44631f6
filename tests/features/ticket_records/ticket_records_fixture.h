#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The JSON of tests/fixtures/request_ticket/records/<name>; fails the test when it cannot
// be read.
QJsonValue recordsFixture(const QString& name);
// The objects of an array fixture, by their "id".
QJsonObject recordsFixtureRow(const QString& name, const QString& id);
// A UTC instant, to compare read times with.
QDateTime utcTime(int year, int month, int day, int hour, int minute, int msec = 0);
