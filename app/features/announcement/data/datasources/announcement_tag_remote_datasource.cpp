/*
 * Turns the four tag operations into HTTP requests and their replies into entities. Each method
 * prepares its query, form or path first, then gives remoteCall() three parts: a lambda that
 * sends, a test for accepted status codes and a lambda that reads the reply. The readers throw
 * JsonShapeError when the JSON has the wrong shape, relying on remoteCall() to turn that into a
 * failed Result. The sending lambdas capture this, so the data source must outlive a running call.
 */
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"

#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/announcement/data/models/announcement_tag_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Used by getTags() alone; the three changing calls share the plainer log below, which sets no
// text for a caught error.
constexpr RemoteCallLog kAnnouncementTagFetch{
    .log = devLoggerOf<AnnouncementTagRemoteDatasource>(),
    .caught = "Fetch announcement tags failed: {error}",
};
constexpr RemoteCallLog kAnnouncementTagCall{.log = devLoggerOf<AnnouncementTagRemoteDatasource>()};

const QString kAnnouncementTagsPath = QStringLiteral("/core-company-memory-tags");

// Used for deletion, where 204 means success without a body. The reader in deleteTag() ignores the
// response, so an empty one does no harm.
bool statusOkOrNoContent(int status) {
    return status == 200 || status == 204;
}

// Throws instead of returning an empty object: in getTags() an empty object would have no "data"
// and would pass for an empty tag list.
QJsonObject bodyOf(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the tag reply is not an object");
    }
    return response.data.toObject();
}

AnnouncementTag readOneTag(const HttpResponse& response) {
    // value() gives an undefined value for an absent key, so missing, null and non-object data all
    // throw here. Without the test, fromJson() would build a tag with empty id and name from an
    // empty object.
    const QJsonValue data = bodyOf(response).value(QStringLiteral("data"));
    if (!data.isObject()) {
        throw JsonShapeError("the tag reply's data is not an object");
    }
    return AnnouncementTagModel::fromJson(data.toObject()).toEntity();
}

HttpFormData nameForm(const QString& name) {
    HttpFormData form;
    form.setField(QStringLiteral("name"), name);
    return form;
}

} // namespace

// For example, the name " news ", onlyOwnTag true, page 2 and paginate true give only_own_tag=1,
// pagination=1, page=2, per_page=30 and name=news. With paginate false the page argument is
// ignored, and neither page nor per_page is sent.
QVariantMap AnnouncementTagRemoteDatasource::tagQuery(const std::optional<QString>& name,
                                                      bool onlyOwnTag, int page, bool paginate) {
    QVariantMap query;
    query.insert(QStringLiteral("only_own_tag"), onlyOwnTag ? 1 : 0);
    query.insert(QStringLiteral("pagination"), paginate ? 1 : 0);
    if (paginate) {
        query.insert(QStringLiteral("page"), page);
        query.insert(QStringLiteral("per_page"), 30);
    }
    // An absent name and a blank one both end as an empty string, so one test leaves the filter
    // out for either.
    const QString trimmed = name ? name->trimmed() : QString();
    if (!trimmed.isEmpty()) {
        query.insert(QStringLiteral("name"), trimmed);
    }
    return query;
}

QCoro::Task<Result<PaginatedAnnouncementTags>>
AnnouncementTagRemoteDatasource::getTags(std::optional<QString> name, bool onlyOwnTag, int page,
                                         bool paginate) {
    // Built before the call and captured by value, so the sending lambda owns its query.
    const QVariantMap query = tagQuery(name, onlyOwnTag, page, paginate);
    QCoro::Task<Result<PaginatedAnnouncementTags>> call = remoteCall<PaginatedAnnouncementTags>(
        kAnnouncementTagFetch, QStringLiteral("getTags"),
        [this, query] { return get(kAnnouncementTagsPath, query); }, statusOkOrCreated,
        "Failed to fetch tags",
        [paginate](const HttpResponse& response) {
            const QJsonObject body = bodyOf(response);
            const QJsonValue data = body.value(QStringLiteral("data"));
            // Absent data counts as an empty list, while data of another type is an error. The
            // check is needed because toArray() quietly returns an empty array for anything that
            // is not one.
            if (!json_fields::isMissing(data) && !data.isArray()) {
                throw JsonShapeError("the tag list's data is not a list");
            }
            PaginatedAnnouncementTags page;
            for (const QJsonObject& row : json_fields::objectElements(data.toArray())) {
                page.tags.append(AnnouncementTagModel::fromJson(row).toEntity());
            }
            // Counts the elements as received, not the tags read from them.
            const qint64 count = data.toArray().size();
            if (paginate) {
                page.meta = PageMeta::from(body, 30, 1, count, true);
            } else {
                // Without pagination the reply is the whole list, described as a single page: 12
                // tags give perPage 12, total 12 and no next page.
                page.meta = PageMeta{.currentPage = 1,
                                     .lastPage = 1,
                                     .perPage = page.tags.size(),
                                     .total = page.tags.size(),
                                     .hasNext = false};
            }
            devLogAs<AnnouncementTagRemoteDatasource>(
                QStringLiteral("Announcement tags fetched: %1 (paginate: %2, page: %3)")
                    .arg(page.tags.size())
                    .arg(paginate ? QStringLiteral("true") : QStringLiteral("false"),
                         paginate ? QStringLiteral("1") : QStringLiteral("all")));
            return page;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<AnnouncementTag>> AnnouncementTagRemoteDatasource::createTag(QString name) {
    const HttpFormData form = nameForm(name);
    // The form is captured by value, so the request does not depend on the lifetime of this
    // method's locals.
    QCoro::Task<Result<AnnouncementTag>> call = remoteCall<AnnouncementTag>(
        kAnnouncementTagCall, QStringLiteral("createTag"),
        [this, form] { return post(kAnnouncementTagsPath, form); }, statusOkOrCreated,
        "Failed to create tag",
        [](const HttpResponse& response) {
            AnnouncementTag tag = readOneTag(response);
            devLogAs<AnnouncementTagRemoteDatasource>(QStringLiteral("Announcement tag created: ") +
                                                      tag.name);
            return tag;
        });
    co_return co_await std::move(call);
}

// The update is a POST to the tag's own path with the same single-field form as a creation, and
// the tag returned is read from the reply, not assembled from the arguments.
QCoro::Task<Result<AnnouncementTag>> AnnouncementTagRemoteDatasource::updateTag(QString id,
                                                                                QString name) {
    const HttpFormData form = nameForm(name);
    const QString path = ApiConstants::updateCoreCompanyMemoryTag(id);
    QCoro::Task<Result<AnnouncementTag>> call = remoteCall<AnnouncementTag>(
        kAnnouncementTagCall, QStringLiteral("updateTag"),
        [this, path, form] { return post(path, form); }, statusOkOrCreated, "Failed to update tag",
        [](const HttpResponse& response) {
            AnnouncementTag tag = readOneTag(response);
            devLogAs<AnnouncementTagRemoteDatasource>(QStringLiteral("Announcement tag updated: ") +
                                                      tag.name);
            return tag;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>> AnnouncementTagRemoteDatasource::deleteTag(QString id) {
    // Deletion shares the path of updateTag(); only the HTTP verb differs.
    const QString path = ApiConstants::updateCoreCompanyMemoryTag(id);
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kAnnouncementTagCall, QStringLiteral("deleteTag"),
        [this, path] { return deleteRequest(path); }, statusOkOrNoContent, "Failed to delete tag",
        [id](const HttpResponse&) {
            devLogAs<AnnouncementTagRemoteDatasource>(QStringLiteral("Announcement tag deleted: ") +
                                                      id);
        });
    co_return co_await std::move(call);
}
