#include "features/settings/data/settings_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kSettingsPath = QStringLiteral("/settings");

QJsonValue decodedSettingsBody(const QJsonValue& value) {
    if (!value.isString()) {
        return value;
    }
    const QString text = value.toString();
    if (text.isEmpty()) {
        return QJsonValue();
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return QJsonValue();
    }
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

} // namespace

QMap<QString, QString> SettingsRepositoryImpl::textSettingsOf(const QJsonValue& body) {
    QJsonValue decoded = decodedSettingsBody(body);
    if (decoded.isObject()) {
        decoded = decoded.toObject().value(QStringLiteral("data"));
    }
    QMap<QString, QString> settings;
    if (!decoded.isArray()) {
        return settings;
    }
    for (const QJsonValue& item : decoded.toArray()) {
        const QJsonObject row = item.toObject();
        const QJsonValue key = row.value(QStringLiteral("key"));
        if (!item.isObject() || !key.isString() || key.toString().isEmpty() ||
            row.value(QStringLiteral("source")).toString() == QLatin1String("default")) {
            continue;
        }
        const QJsonValue value = row.value(QStringLiteral("value"));
        if (value.isString()) {
            settings.insert(key.toString(), value.toString());
        }
    }
    return settings;
}

QCoro::Task<Result<QMap<QString, QString>>> SettingsRepositoryImpl::fetchSettings() {
    try {
        QCoro::Task<HttpResponse> request = get(kSettingsPath);
        const HttpResponse response = co_await request;
        if (response.statusCode < 200 || response.statusCode >= 300) {
            co_return Failure{QStringLiteral("Failed to fetch settings")};
        }
        co_return Success<QMap<QString, QString>>{textSettingsOf(response.data)};
    } catch (...) {
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

QCoro::Task<Result<void>> SettingsRepositoryImpl::updateSetting(QString key, QString value) {
    try {
        QCoro::Task<HttpResponse> request =
            post(kSettingsPath,
                 QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
        const HttpResponse response = co_await request;
        if (response.statusCode < 200 || response.statusCode >= 300) {
            devLog(QStringLiteral("failed to save setting %1=%2").arg(key, value),
                   QString::fromLatin1(logName));
            co_return Failure{QStringLiteral("Failed to save setting")};
        }
        co_return Success<void>{};
    } catch (...) {
        devLog(QStringLiteral("failed to save setting %1=%2").arg(key, value),
               QString::fromLatin1(logName));
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}
