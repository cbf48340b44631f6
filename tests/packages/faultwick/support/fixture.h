#pragma once

#include <QJsonObject>
#include <QString>

#include <string>

namespace faultwick::test {

// The JSON object of tests/fixtures/faultwick/<name>; fails the test when it cannot be read.
QJsonObject loadJsonFixture(const QString& name);

// Indented JSON text, for failure messages.
std::string prettyJson(const QJsonObject& object);

} // namespace faultwick::test
