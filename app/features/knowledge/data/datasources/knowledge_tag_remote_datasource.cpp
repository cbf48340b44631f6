/*
 * Lists, creates and renames knowledge tags through remoteCall, which takes the request, the
 * status check and a reader for the reply. getTags serves both a paged and a complete listing and
 * builds the page data differently for each. createTag and updateTag post a form with the name and
 * share knowledgeTagFrom, which throws RefusedReply when the reply holds no tag with an id. List
 * replies are read leniently instead. The request lambdas capture this, so the datasource must
 * outlive its running calls.
 */
#include "features/knowledge/data/datasources/knowledge_tag_remote_datasource.h"

#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/knowledge/data/models/knowledge_tag_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

const QString kKnowledgeTagsPath = QStringLiteral("/core-company-knowledge-tags");

// The refused and caught texts are the same; what sets a caught error apart is the detail with the
// error and its trace.
constexpr RemoteCallLog kFetchKnowledgeTagsLog{.log = devLoggerOf<KnowledgeTagRemoteDatasource>(),
                                               .refused = "Fetch knowledge tags failed",
                                               .caught = "Fetch knowledge tags failed",
                                               .caughtDetail = "{error}\n{trace}"};
constexpr RemoteCallLog kCreateKnowledgeTagLog{.log = devLoggerOf<KnowledgeTagRemoteDatasource>(),
                                               .refused = "Create knowledge tag failed",
                                               .caught = "Create knowledge tag failed",
                                               .caughtDetail = "{error}\n{trace}"};
constexpr RemoteCallLog kUpdateKnowledgeTagLog{.log = devLoggerOf<KnowledgeTagRemoteDatasource>(),
                                               .refused = "Update knowledge tag failed",
                                               .caught = "Update knowledge tag failed",
                                               .caughtDetail = "{error}\n{trace}"};

// The tag of a create or rename reply: the body's `data` object, else the body itself.
KnowledgeTag knowledgeTagFrom(const HttpResponse& response, const QString& failure) {
    // Checked first because the body itself may serve as the tag: without this, a list or plain
    // text would be read as an empty object.
    if (!response.data.isObject()) {
        throw RefusedReply{failure, nullptr};
    }
    const QJsonObject body = response.data.toObject();
    const QJsonValue data = body.value(QStringLiteral("data"));
    // A reply {"data": {"id": "7"}} is read from the inner object, and {"id": "7"} from the body.
    // If `data` is present but not an object, the body is used as well.
    KnowledgeTag tag =
        KnowledgeTagModel::fromJson(data.isObject() ? data.toObject() : body).toEntity();
    // The id is what updateTag needs to address a tag, so one without it is refused rather than
    // handed on.
    if (tag.id.isEmpty()) {
        throw RefusedReply{failure, nullptr};
    }
    return tag;
}

} // namespace

QCoro::Task<Result<PaginatedKnowledgeTags>>
KnowledgeTagRemoteDatasource::getTags(KnowledgeTagRepository::TagQuery query) {
    // Both flags are sent on every call, as 1 or 0, so a false value is stated rather than left
    // out.
    QVariantMap params{{QStringLiteral("only_own_tag"), query.onlyOwnTag ? 1 : 0},
                       {QStringLiteral("pagination"), query.paginate ? 1 : 0}};
    // The page number in the query has no effect unless paging is on.
    if (query.paginate) {
        params.insert(QStringLiteral("page"), query.page);
        params.insert(QStringLiteral("per_page"), perPage);
    }
    // A missing name and one made only of spaces both end up empty and set no filter; "  vip " is
    // sent as "vip".
    const QString name = query.name.value_or(QString()).trimmed();
    if (!name.isEmpty()) {
        params.insert(QStringLiteral("name"), name);
    }
    // Copied out so that the reader captures two plain values instead of the whole query.
    const bool paginate = query.paginate;
    const int page = query.page;
    QCoro::Task<Result<PaginatedKnowledgeTags>> call = remoteCall<PaginatedKnowledgeTags>(
        kFetchKnowledgeTagsLog, QStringLiteral("getTags"),
        [this, params] { return get(kKnowledgeTagsPath, params); }, statusOkOrCreated,
        "Failed to fetch tags",
        [paginate, page](const HttpResponse& response) {
            // A body that is not an object gives an empty list here, not a failure.
            const QJsonObject body = response.data.toObject();
            PaginatedKnowledgeTags result;
            for (const QJsonObject& row : json_fields::objectElements(
                     json_fields::lenientArray(body, QStringLiteral("data")))) {
                result.tags.append(KnowledgeTagModel::fromJson(row).toEntity());
            }
            if (paginate) {
                result.meta = PageMeta::from(body, perPage, page, result.tags.size(), true);
            } else {
                // The complete list is described as a single page: 45 tags give a page size and a
                // total of 45, on page 1 of 1. An empty list gives 0 for both.
                result.meta = PageMeta{.currentPage = 1,
                                       .lastPage = 1,
                                       .perPage = result.tags.size(),
                                       .total = result.tags.size(),
                                       .hasNext = false};
            }
            devLogAs<KnowledgeTagRemoteDatasource>(
                QStringLiteral("Knowledge tags fetched: %1 (paginate: %2, page: %3)")
                    .arg(result.tags.size())
                    .arg(paginate ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(paginate ? QString::number(page) : QStringLiteral("all")));
            return result;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<KnowledgeTag>> KnowledgeTagRemoteDatasource::createTag(QString name) {
    HttpFormData form;
    // The name goes out as given, without the trimming that getTags applies to its filter.
    form.setField(QStringLiteral("name"), name);
    QCoro::Task<Result<KnowledgeTag>> call = remoteCall<KnowledgeTag>(
        kCreateKnowledgeTagLog, QStringLiteral("createTag"),
        [this, form] { return post(kKnowledgeTagsPath, form); }, statusOkOrCreated,
        "Failed to create tag",
        [name](const HttpResponse& response) {
            KnowledgeTag tag = knowledgeTagFrom(response, QStringLiteral("Failed to create tag"));
            // Logs the name that was asked for, which need not match the name in the returned tag.
            devLogAs<KnowledgeTagRemoteDatasource>(
                QStringLiteral("Knowledge tag created: %1").arg(name));
            return tag;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<KnowledgeTag>> KnowledgeTagRemoteDatasource::updateTag(QString id,
                                                                          QString name) {
    HttpFormData form;
    form.setField(QStringLiteral("name"), name);
    // The id travels only in the path; the form carries nothing but the new name.
    const QString path = ApiConstants::updateCoreCompanyKnowledgeTag(id);
    QCoro::Task<Result<KnowledgeTag>> call = remoteCall<KnowledgeTag>(
        kUpdateKnowledgeTagLog, QStringLiteral("updateTag"),
        [this, path, form] { return post(path, form); }, statusOkOrCreated, "Failed to update tag",
        [name](const HttpResponse& response) {
            // Throws for a reply without a usable tag, so the success line below is not logged in
            // that case.
            KnowledgeTag tag = knowledgeTagFrom(response, QStringLiteral("Failed to update tag"));
            devLogAs<KnowledgeTagRemoteDatasource>(
                QStringLiteral("Knowledge tag updated: %1").arg(name));
            return tag;
        });
    co_return co_await std::move(call);
}
