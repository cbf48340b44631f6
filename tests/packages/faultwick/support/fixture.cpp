/*
 * Loads JSON fixtures from a folder named by an environment setting and prints JSON objects as
 * indented text for comparison.
 */
#include "fixture.h"
#include "test_env_path.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace faultwick::test {

QJsonObject loadJsonFixture(const QString& name) {
    QFile file(testEnvPath("FAULTWICK_FIXTURES_DIR") + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with
        // an empty object.
        ADD_FAILURE() << "cannot read fixture " << name.toStdString();
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An array parses without error, so the shape is checked too.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ADD_FAILURE() << "fixture " << name.toStdString()
                      << " is not a JSON object: " << error.errorString().toStdString();
        return {};
    }
    return document.object();
}

} // namespace faultwick::test

namespace faultwick::test {

std::string prettyJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace faultwick::test
