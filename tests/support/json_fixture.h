#pragma once

#include <QJsonValue>
#include <QString>

// The JSON value (object or array) of the fixture file `dir`/`name`; a failure of the
// running test, and an undefined value, when the file is missing or not JSON.
QJsonValue jsonFixture(const QString& dir, const QString& name);
