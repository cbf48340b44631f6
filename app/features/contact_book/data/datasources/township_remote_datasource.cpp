#include "features/contact_book/data/datasources/township_remote_datasource.h"

#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "features/contact_book/data/models/township_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr RemoteCallLog kTownshipCall{.log = devLoggerOf<TownshipRemoteDatasource>(),
                                      .refused = "{call} failed: {message}",
                                      .caught = "{call} failed: {message}",
                                      .caughtDetail = "{error}\n{trace}"};

} // namespace

QCoro::Task<Result<QList<Township>>> TownshipRemoteDatasource::getTownships() {
    RemoteSend send = [this] { return get(QString::fromLatin1(townshipsPath)); };
    RemoteRead<QList<Township>> read = [](const HttpResponse& response) {
        QList<Township> townships;
        for (const QJsonValue& row :
             response.data.toObject().value(QLatin1String("data")).toArray()) {
            if (row.isObject()) {
                townships.append(TownshipModel::fromJson(row.toObject()).toEntity());
            }
        }
        kTownshipCall.log(QStringLiteral("GET townships -> %1 rows").arg(townships.size()));
        return townships;
    };
    QCoro::Task<Result<QList<Township>>> call =
        remoteCall<QList<Township>>(kTownshipCall, QStringLiteral("GET townships"), std::move(send),
                                    statusOk, loadFailed, std::move(read));
    Result<QList<Township>> result = co_await call;
    co_return result;
}
