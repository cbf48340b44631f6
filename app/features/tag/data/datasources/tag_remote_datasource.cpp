/*
 * Turns each note tag request into one remoteCall run: a lambda sends the request, a status check
 * accepts or refuses the reply, and a parser lambda turns the JSON body into Tag values. Parsers
 * signal a body of the wrong shape by throwing JsonShapeError. A list reply must carry a "data"
 * array, while a single tag may come wrapped in "data" or bare, which readTagReply settles for
 * both create and update.
 */
#include "features/tag/data/datasources/tag_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

constexpr RemoteCallLog kTagCall{.log = devLoggerOf<TagRemoteDatasource>()};

const QString kTagsPath = QStringLiteral("/note-tags");

// The reply's "data" object when it holds a value, else the reply itself.
Tag readTagReply(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the tag reply is not an object");
    }
    const QJsonObject body = response.data.toObject();
    const QJsonValue data = body.value(QStringLiteral("data"));
    // A bare {"id": 1, "name": "Work"} has no "data" and is parsed from the top level; {"data":
    // {"id": 1}} goes on to the inner object.
    if (json_fields::isMissing(data)) {
        return Tag::fromJson(body);
    }
    if (!data.isObject()) {
        throw JsonShapeError("the tag reply's data is not an object");
    }
    return Tag::fromJson(data.toObject());
}

} // namespace

QCoro::Task<Result<QList<Tag>>> TagRemoteDatasource::getTags(std::optional<QString> startDate,
                                                             std::optional<QString> endDate,
                                                             std::optional<QString> search) {
    QVariantMap params;
    // With search "work", an empty startDate and no endDate, the request carries the search
    // parameter alone.
    const auto add = [&params](const char* key, const std::optional<QString>& value) {
        if (value && !value->isEmpty()) {
            params.insert(QString::fromLatin1(key), *value);
        }
    };
    add("search", search);
    add("start_date", startDate);
    add("end_date", endDate);
    // The send lambda captures `this`, so the datasource must outlive the call; TagRepositoryImpl
    // keeps a shared_ptr for that. The params are captured by copy.
    QCoro::Task<Result<QList<Tag>>> call = remoteCall<QList<Tag>>(
        kTagCall, QStringLiteral("getTags"), [this, params] { return get(kTagsPath, params); },
        statusOk, "Failed to fetch tags",
        [](const HttpResponse& response) {
            // toObject() on a reply that is not an object gives an empty one, so that case also
            // ends in the error below.
            const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
            if (!data.isArray()) {
                throw JsonShapeError("the tag list reply has no data list");
            }
            QList<Tag> tags;
            for (const QJsonValue& row : data.toArray()) {
                // One bad row fails the whole list; rows are not skipped silently.
                if (!row.isObject()) {
                    throw JsonShapeError("a tag in the list is not an object");
                }
                tags.append(Tag::fromJson(row.toObject()));
            }
            devLogAs<TagRemoteDatasource>(QStringLiteral("Note tags fetched: ") +
                                          QString::number(tags.size()));
            return tags;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Tag>> TagRemoteDatasource::createTag(QString name) {
    const QJsonObject body{{QStringLiteral("name"), name}};
    // A create accepts a created status as well as OK, unlike updateTag.
    QCoro::Task<Result<Tag>> call = remoteCall<Tag>(
        kTagCall, QStringLiteral("createTag"), [this, body] { return post(kTagsPath, body); },
        statusOkOrCreated, "Failed to create tag",
        [](const HttpResponse& response) {
            Tag tag = readTagReply(response);
            // A reply without a name is still a success; the log then shows an empty name.
            devLogAs<TagRemoteDatasource>(QStringLiteral("Note tag created: ") +
                                          tag.name.value_or(QString()));
            return tag;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Tag>> TagRemoteDatasource::updateTag(QString id, QString name) {
    const QJsonObject body{{QStringLiteral("name"), name}};
    const QString path = ApiConstants::updateNoteTag(id);
    // The id only shapes the path; the body carries just the new name.
    QCoro::Task<Result<Tag>> call = remoteCall<Tag>(
        kTagCall, QStringLiteral("updateTag"), [this, path, body] { return post(path, body); },
        statusOk, "Failed to update tag",
        [](const HttpResponse& response) {
            Tag tag = readTagReply(response);
            devLogAs<TagRemoteDatasource>(QStringLiteral("Note tag updated: ") +
                                          tag.name.value_or(QString()));
            return tag;
        });
    co_return co_await std::move(call);
}
