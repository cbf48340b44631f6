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

// Calls `take` with the key and value of every row that is not a default and has a text
// key.
template <class Take> void forEachSettingRow(const QJsonValue& body, Take take) {
    QJsonValue decoded = decodedSettingsBody(body);
    if (decoded.isObject()) {
        decoded = decoded.toObject().value(QStringLiteral("data"));
    }
    if (!decoded.isArray()) {
        return;
    }
    for (const QJsonValue& item : decoded.toArray()) {
        const QJsonObject row = item.toObject();
        const QJsonValue key = row.value(QStringLiteral("key"));
        if (!item.isObject() || !key.isString() || key.toString().isEmpty() ||
            row.value(QStringLiteral("source")).toString() == QLatin1String("default")) {
            continue;
        }
        take(key.toString(), row.value(QStringLiteral("value")));
    }
}

} // namespace

QMap<QString, QString> SettingsRepositoryImpl::textSettingsOf(const QJsonValue& body) {
    QMap<QString, QString> settings;
    forEachSettingRow(body, [&](const QString& key, const QJsonValue& value) {
        if (value.isString()) {
            settings.insert(key, value.toString());
        }
    });
    return settings;
}

QMap<QString, QStringList> SettingsRepositoryImpl::listSettingsOf(const QJsonValue& body) {
    QMap<QString, QStringList> settings;
    forEachSettingRow(body, [&](const QString& key, const QJsonValue& value) {
        if (!value.isArray()) {
            return;
        }
        QStringList texts;
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isString()) {
                return;
            }
            texts.append(element.toString());
        }
        settings.insert(key, texts);
    });
    return settings;
}

QCoro::Task<Result<ServerSettings>> SettingsRepositoryImpl::fetchSettings() {
    try {
        QCoro::Task<HttpResponse> request = get(kSettingsPath);
        const HttpResponse response = co_await request;
        if (response.statusCode < 200 || response.statusCode >= 300) {
            co_return Failure{QStringLiteral("Failed to fetch settings")};
        }
        co_return Success<ServerSettings>{
            ServerSettings{textSettingsOf(response.data), listSettingsOf(response.data)}};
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
            devLogAs<SettingsRepositoryImpl>(
                QStringLiteral("failed to save setting %1=%2").arg(key, value));
            co_return Failure{QStringLiteral("Failed to save setting")};
        }
        co_return Success<void>{};
    } catch (...) {
        devLogAs<SettingsRepositoryImpl>(
            QStringLiteral("failed to save setting %1=%2").arg(key, value));
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

QCoro::Task<Result<void>> SettingsRepositoryImpl::updateListSetting(QString key,
                                                                    QStringList values) {
    const QString logLine = QStringLiteral("failed to save setting %1=[%2]")
                                .arg(key, values.join(QStringLiteral(", ")));
    try {
        QCoro::Task<HttpResponse> request =
            post(kSettingsPath,
                 QJsonObject{{QStringLiteral("key"), key},
                             {QStringLiteral("value"), QJsonArray::fromStringList(values)}});
        co_await request;
        co_return Success<void>{};
    } catch (...) {
        devLogAs<SettingsRepositoryImpl>(logLine);
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}
