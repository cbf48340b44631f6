#include "features/company/data/company_setting_remote_data_source.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/company/data/company_setting_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString settingsPath = QStringLiteral("/company/settings");

QJsonObject replyObject(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the company settings reply is not an object");
    }
    return response.data.toObject();
}

} // namespace

QCoro::Task<Result<QList<CompanySetting>>> CompanySettingRemoteDataSource::getSettings() {
    try {
        QCoro::Task<HttpResponse> request = get(settingsPath);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            devLogAs<CompanySettingRemoteDataSource>(
                QStringLiteral("Company settings fetch failed: status ") +
                QString::number(response.statusCode));
            co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
        }
        const QJsonValue data = replyObject(response).value(QStringLiteral("data"));
        if (!json_fields::isMissing(data) && !data.isArray()) {
            throw JsonShapeError("the company settings data is not a list");
        }
        QList<CompanySetting> settings;
        for (const QJsonValue& entry : data.toArray()) {
            if (entry.isObject()) {
                settings.append(CompanySettingModel::fromJson(entry.toObject()).toEntity());
            }
        }
        devLogAs<CompanySettingRemoteDataSource>(QStringLiteral("Company settings fetched: ") +
                                                 QString::number(settings.size()));
        co_return Success<QList<CompanySetting>>{std::move(settings)};
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<CompanySettingRemoteDataSource>(QStringLiteral("Company settings fetch error: ") +
                                                 message);
        co_return Failure{message, std::current_exception()};
    }
}

QCoro::Task<Result<CompanySetting>> CompanySettingRemoteDataSource::updateSetting(QString key,
                                                                                  QString value) {
    try {
        QCoro::Task<HttpResponse> request =
            post(settingsPath,
                 QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 && response.statusCode != 201) {
            devLogAs<CompanySettingRemoteDataSource>(
                QStringLiteral("Company setting update failed: ") + key +
                QStringLiteral(", status ") + QString::number(response.statusCode));
            co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
        }
        const QJsonValue data = replyObject(response).value(QStringLiteral("data"));
        if (!json_fields::isMissing(data) && !data.isObject()) {
            throw JsonShapeError("the stored company setting is not an object");
        }
        const CompanySetting stored = CompanySettingModel::fromJson(data.toObject()).toEntity();
        devLogAs<CompanySettingRemoteDataSource>(QStringLiteral("Company setting updated: ") + key +
                                                 QStringLiteral(" = ") + stored.value);
        co_return Success<CompanySetting>{stored};
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<CompanySettingRemoteDataSource>(QStringLiteral("Company setting update error: ") +
                                                 key + QStringLiteral(" — ") + message);
        co_return Failure{message, std::current_exception()};
    }
}
