/*
 * Keeps the developer log lines of one log name for as long as the object lives, and loads JSON
 * fixtures for the network tests.
 */
#include "network_test_support.h"

#include "core/logging/dev_log.h"
#include "test_env_path.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

LogCapture::LogCapture(QString name) : name_(std::move(name)) {
    sink_ = addDevLogSink([this](const QString& logName, const QString& message) {
        if (logName == name_) {
            lines_.append(message);
        }
    });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it must be gone before the members are.
    removeDevLogSink(sink_);
}

int LogCapture::count(const QString& text) const {
    int n = 0;
    for (const QString& line : lines_) {
        n += line == text ? 1 : 0;
    }
    return n;
}

QJsonValue apiFixture(const QString& name) {
    QFile file(testEnvPath("API_FIXTURES_DIR") + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read fixture " << name.toStdString();
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Text that does not parse gives a null document, which comes back as an empty object.
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}
