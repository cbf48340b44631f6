/*
 * Lists, creates and updates signatures over HTTP, turning JSON replies into entities. Each
 * request goes through remoteCall, which is given a log template, the request, a status check, a
 * failure message and a reader for the reply. Creating and updating share save() and differ in
 * path and log wording. The readers throw when a reply has the wrong shape, so a malformed reply
 * does not pass as a result.
 */
#include "features/signature/data/datasources/signature_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/signature/data/models/signature_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

const QString kSignaturesPath = QStringLiteral("/signatures");

constexpr RemoteCallLog kFetchSignaturesLog{.log = devLoggerOf<SignatureRemoteDatasource>(),
                                            .refused = nullptr,
                                            .caught = "Fetch signatures error: {message}"};
constexpr RemoteCallLog kCreateSignatureLog{.log = devLoggerOf<SignatureRemoteDatasource>(),
                                            .refused = nullptr,
                                            .caught = "Signature create error: {message}"};
constexpr RemoteCallLog kUpdateSignatureLog{.log = devLoggerOf<SignatureRemoteDatasource>(),
                                            .refused = nullptr,
                                            .caught = "Signature update error: {message}"};

SignaturePage readSignaturePage(const HttpResponse& response, int page) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the signature list reply is not an object");
    }
    const QJsonObject body = response.data.toObject();
    const QJsonValue data = body.value(QStringLiteral("data"));
    // Data that counts as missing is accepted and becomes an empty page, because toArray() on a
    // value that is no array gives an empty array. Data of another type, such as an object, is
    // refused.
    if (!json_fields::isMissing(data) && !data.isArray()) {
        throw JsonShapeError("the signature list reply's data is not a list");
    }
    const QList<QJsonObject> rows = json_fields::objectElements(data.toArray());
    SignaturePage result;
    result.signatures.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        result.signatures.append(SignatureModel::fromJson(row).toEntity());
    }
    // Must follow the loop, since the number of signatures read is one of the values handed over,
    // next to the requested page and page size.
    result.meta =
        PageMeta::from(body, SignatureRemoteDatasource::perPage, page, result.signatures.size());
    devLogAs<SignatureRemoteDatasource>(
        QStringLiteral("Signatures fetched: %1 (page %2)").arg(result.signatures.size()).arg(page));
    return result;
}

} // namespace

QCoro::Task<Result<SignaturePage>> SignatureRemoteDatasource::getSignatures(int page) {
    const QVariantMap params{{QStringLiteral("page"), page}, {QStringLiteral("per_page"), perPage}};
    QCoro::Task<Result<SignaturePage>> call = remoteCall<SignaturePage>(
        kFetchSignaturesLog, QStringLiteral("getSignatures"),
        [this, params] { return get(kSignaturesPath, params); }, statusOkOrCreated,
        "Failed to fetch signatures",
        [page](const HttpResponse& response) { return readSignaturePage(response, page); });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Signature>>
SignatureRemoteDatasource::createSignature(QString name, QString content,
                                           std::optional<QString> uploadId) {
    // Creating posts to the same path that the list is fetched from. The arguments are taken by
    // value, so they live in the coroutine and can be moved into the request.
    QCoro::Task<Result<Signature>> saving =
        save("create", kSignaturesPath,
             SaveSignatureRequest{std::move(name), std::move(content), std::move(uploadId)});
    co_return co_await saving;
}

QCoro::Task<Result<Signature>>
SignatureRemoteDatasource::updateSignature(QString id, QString name, QString content,
                                           std::optional<QString> uploadId) {
    // An update is also sent as a POST. The id goes into the path only and is not part of the
    // request body.
    QCoro::Task<Result<Signature>> saving =
        save("update", ApiConstants::signatureDetail(id),
             SaveSignatureRequest{std::move(name), std::move(content), std::move(uploadId)});
    co_return co_await saving;
}

QCoro::Task<Result<Signature>> SignatureRemoteDatasource::save(const char* operation, QString path,
                                                               SaveSignatureRequest request) {
    // The operation word picks the log template and also appears in the log lines. Anything other
    // than exactly "create" is logged as an update.
    const bool creating = qstrcmp(operation, "create") == 0;
    // The body is built once, before the call, and copied into the request lambda, so the lambda
    // does not refer to the request object.
    const QJsonObject body = request.toJson();
    const QString word = QString::fromLatin1(operation);
    QCoro::Task<Result<Signature>> call = remoteCall<Signature>(
        creating ? kCreateSignatureLog : kUpdateSignatureLog, word,
        [this, path, body] { return post(path, body); }, statusOkOrCreated,
        "Failed to save signature",
        [word](const HttpResponse& response) {
            // toObject() gives an empty object when the reply is something else, so the lookup
            // cannot fail before the check below. A reply such as {"data": null} is refused there.
            const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
            if (!response.data.isObject() || !data.isObject()) {
                devLogAs<SignatureRemoteDatasource>(QStringLiteral("Signature %1 returned no data "
                                                                   "object")
                                                        .arg(word));
                // Uses the same wording as the failure message passed to remoteCall above, so both
                // must change together to stay alike.
                throw RefusedReply{QStringLiteral("Failed to save signature"), nullptr};
            }
            // The result is read from the reply and not from what was sent, which is how a newly
            // created signature gets its id.
            Signature saved = SignatureModel::fromJson(data.toObject()).toEntity();
            devLogAs<SignatureRemoteDatasource>(
                QStringLiteral("Signature %1 ok: %2").arg(word, saved.id));
            return saved;
        });
    co_return co_await std::move(call);
}
