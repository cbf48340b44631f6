/*
 * Fetches the payment providers and maps the rows one by one, in the order received. The first row
 * that does not fit throws out of the reader, so no shortened list is returned.
 */
#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/types/json_fields.h"
#include "features/deposit/data/models/payment_provider_mappers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

// No line of its own: the list's failures are the screens' to show.
constexpr RemoteCallLog kPaymentProviderCall{
    .log = devLoggerOf<PaymentProviderRemoteDatasource>(), .refused = nullptr, .caught = nullptr};

} // namespace

QCoro::Task<Result<QList<PaymentProvider>>> PaymentProviderRemoteDatasource::getPaymentProviders() {
    QCoro::Task<Result<QList<PaymentProvider>>> call = remoteCall<QList<PaymentProvider>>(
        kPaymentProviderCall, QStringLiteral("getPaymentProviders"),
        [this] { return get(QStringLiteral("/subscription/banks")); }, statusOk,
        "Failed to fetch payment providers",
        [](const HttpResponse& response) {
            // A reply of another shape gives an empty object and then an undefined value, so it
            // ends at the array test below. An empty array passes and gives an empty list.
            const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
            if (!data.isArray()) {
                throw JsonShapeError("the payment provider reply has no data list");
            }
            QList<PaymentProvider> providers;
            for (const QJsonValue& row : data.toArray()) {
                // Stricter than readPage of the deposit lists, which skips a row that is no
                // object.
                if (!row.isObject()) {
                    throw JsonShapeError("a payment provider is not an object");
                }
                providers.append(PaymentProviderMappers::parsePaymentProvider(row.toObject()));
            }
            return providers;
        });
    co_return co_await std::move(call);
}
