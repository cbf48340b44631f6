/*
 * Reads and writes the settings through the inherited get and post and turns the outcome into a
 * Result. Exceptions raised while a request is made or awaited are caught, logged and returned as
 * a Failure, so callers check the result instead of catching. Reading leaves the shape of the
 * reply to AppSettingsModel; the two update methods send one key and its value at a time.
 */
#include "features/settings/data/settings_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/settings/data/models/app_settings_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kSettingsPath = QStringLiteral("/settings");

} // namespace

QCoro::Task<Result<AppSettings>> SettingsRepositoryImpl::fetchSettings() {
    try {
        QCoro::Task<HttpResponse> request = get(kSettingsPath);
        const HttpResponse response = co_await request;
        // A response can arrive with a status outside 200 to 299 without an exception, so it is
        // checked before the body is read as settings.
        if (response.statusCode < 200 || response.statusCode >= 300) {
            devLogAs<SettingsRepositoryImpl>(
                QStringLiteral("failed to fetch settings: status %1").arg(response.statusCode));
            co_return Failure{QStringLiteral("Something went wrong. Please try again.")};
        }
        co_return Success<AppSettings>{AppSettingsModel::fromResponse(response.data).toEntity()};
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<SettingsRepositoryImpl>(QStringLiteral("failed to fetch settings: ") + message);
        // The original exception travels with the message, so a caller can still inspect its type.
        co_return Failure{message, std::current_exception()};
    }
}

// The parameters are taken by value because the coroutine outlives the call: key and value are
// needed again for the log after the suspension, when references could dangle.
QCoro::Task<Result<void>> SettingsRepositoryImpl::updateSetting(QString key, QString value) {
    try {
        QCoro::Task<HttpResponse> request =
            post(kSettingsPath,
                 QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
        const HttpResponse response = co_await request;
        if (response.statusCode < 200 || response.statusCode >= 300) {
            devLogAs<SettingsRepositoryImpl>(
                QStringLiteral("failed to save setting %1=%2").arg(key, value));
            // Nothing was thrown on this path, so the Failure carries a message but no exception.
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

// Sends the values as a real JSON array, not as text holding one; AppSettingsModel accepts either
// form when reading. The log line joins them, so "a" and "b" appear as [a, b].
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
