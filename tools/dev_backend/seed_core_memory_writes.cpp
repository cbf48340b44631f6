/*
 * Registers fake HTTP handlers on the backend for writing core memories and for managing their
 * tags, all working on one shared DevCoreMemoryWorld. The create, update and send routes pass
 * their JSON body through one reader, which checks it, fills a memory record and decides between
 * draft and sent. A refusal travels back as an optional reply, where an empty optional means the
 * body was accepted. Accepted writes are stored first, then handed to the world's release queue
 * and announcement check, and answered with the stored record. The tag routes work directly on the
 * world's tag list and take names from multipart bodies instead of JSON.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_core_memory_world.h"
#include "dev_files.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QUrlQuery>

// The core memory editor's writes (create, update, send) with the audience checked by mode, and
// the member's announcement tags (list, create, rename, delete).
namespace {

// The full set of role names readAudience accepts. The match is exact and case-sensitive, so
// "Staff" is refused while "staff" passes.
const QStringList kDevAudienceRoles{"owner", "bod", "management", "supervisor", "staff"};

// Turns a JSON array of ids or names into strings, so ids sent as numbers and as text end up
// alike: [7, "12"] gives "7" and "12". A missing field or a non-array value gives an empty list,
// which callers treat as nothing chosen. An item that is neither text nor a whole number becomes
// "0".
QStringList textList(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& item : value.toArray()) {
        out.append(item.isString() ? item.toString() : QString::number(item.toInteger()));
    }
    return out;
}

// The audience fields of a body by its mode; the refusal when they do not fit it.
std::optional<FakeHttpReply> readAudience(const QJsonObject& body, DevCoreMemoryWorld::Memory& m) {
    // The mode and the three lists are overwritten before anything is checked, so a refusal leaves
    // `m` partly changed. Callers must pass a record they can throw away. Clearing the lists first
    // also drops the old selection when the mode changes, for example from selected roles to
    // "all".
    const QString mode = body.value(QLatin1String("audience_mode")).toString();
    m.audienceMode = mode;
    m.systemRoles.clear();
    m.userIds.clear();
    m.departmentIds.clear();
    if (mode == QLatin1String("all")) {
        return std::nullopt;
    }
    if (mode == QLatin1String("selected_roles")) {
        m.systemRoles = textList(body.value(QLatin1String("audience_system_roles")));
        if (m.systemRoles.isEmpty()) {
            return DevAccounts::error(422, QStringLiteral("Choose at least one role."),
                                      QStringLiteral("audience_system_roles"));
        }
        // One unknown role refuses the whole request: "staff" together with "guest" gives 422
        // rather than an audience of "staff" alone.
        for (const QString& role : m.systemRoles) {
            if (!kDevAudienceRoles.contains(role)) {
                return DevAccounts::error(422, QStringLiteral("Unknown role."),
                                          QStringLiteral("audience_system_roles"));
            }
        }
        return std::nullopt;
    }
    if (mode == QLatin1String("selected_users")) {
        m.userIds = textList(body.value(QLatin1String("audience_user_ids")));
        return std::nullopt;
    }
    if (mode == QLatin1String("selected_departments")) {
        m.departmentIds = textList(body.value(QLatin1String("audience_department_ids")));
        if (m.departmentIds.isEmpty()) {
            return DevAccounts::error(422, QStringLiteral("Choose at least one department."),
                                      QStringLiteral("audience_department_ids"));
        }
        return std::nullopt;
    }
    // A missing or non-text mode also lands here, because it reads as an empty string and matches
    // none of the modes above.
    return DevAccounts::error(422, QStringLiteral("Unknown audience."),
                              QStringLiteral("audience_mode"));
}

// The body's fields into `m`; a draft stays a draft, a schedule waits as one, else it is sent.
std::optional<FakeHttpReply> readMemory(const QJsonObject& body, DevCoreMemoryWorld::Memory& m) {
    // Title and content are refused only when both are blank, so content alone is enough, and the
    // error is then reported on the title field. Past this check the body replaces the record's
    // fields rather than merging into them: an omitted list empties the stored one, and an omitted
    // type becomes "memory".
    const QString title = body.value(QLatin1String("title")).toString();
    const QString content = body.value(QLatin1String("content")).toString();
    if (title.trimmed().isEmpty() && content.trimmed().isEmpty()) {
        return DevAccounts::error(422, QStringLiteral("The title field is required."),
                                  QStringLiteral("title"));
    }
    if (auto refused = readAudience(body, m)) {
        return refused;
    }
    m.type = body.value(QLatin1String("type")).toString(QStringLiteral("memory"));
    m.title = title;
    m.content = content;
    m.uploadIds = textList(body.value(QLatin1String("upload_ids")));
    // Forced reading and tags are kept for announcements only. A body of type "memory" with
    // force_read true and tag ids is accepted, but stored with false and no tags.
    m.forceRead =
        m.type == QLatin1String("announcement") && body.value(QLatin1String("force_read")).toBool();
    m.tagIds = m.type == QLatin1String("announcement")
                   ? textList(body.value(QLatin1String("tag_ids")))
                   : QStringList();
    const QString scheduled = body.value(QLatin1String("scheduled_at")).toString();
    // An invalid QDateTime stands for "no schedule", which is what the isValid() test below relies
    // on.
    m.scheduledAt =
        scheduled.isEmpty() ? QDateTime() : QDateTime::fromString(scheduled, Qt::ISODateWithMs);
    const bool draft = body.value(QLatin1String("save_as_draft")).toBool();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A scheduled memory shares the "draft" status with a real draft; what tells them apart is a
    // valid scheduledAt. This branch leaves sentAt as it was in the record passed in.
    if (draft || m.scheduledAt.isValid()) {
        m.status = QStringLiteral("draft");
    } else {
        m.status = QStringLiteral("sent");
        m.sentAt = now;
    }
    m.updatedAt = now;
    return std::nullopt;
}

} // namespace

// The handlers keep a reference to `world` and run after this function has returned, so the world
// must live as long as the backend can call them.
void seedCoreMemoryWrites(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevCoreMemoryWorld& world = DevCoreMemoryWorld::of(backend);

    backend.on("POST", QStringLiteral("/core-company-memories"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   // Company and author come from the signed-in user, not from the body. The
                   // record is local until add(), so a refused body stores nothing.
                   DevCoreMemoryWorld::Memory m;
                   m.companyId = user.currentCompanyId;
                   m.author = {user.id, user.name};
                   m.createdAt = QDateTime::currentDateTimeUtc();
                   if (auto refused = readMemory(request.jsonObject(), m)) {
                       return *refused;
                   }
                   const DevCoreMemoryWorld::Memory& stored = world.add(m);
                   printLine(QStringLiteral("MEMORY %1 created \"%2\" (%3, %4)")
                                 .arg(user.name, stored.title, stored.status, stored.audienceMode));
                   world.enqueueReleased(stored);
                   world.announceCheck(user.currentCompanyId);
                   return FakeHttpReply::json(
                       201, QJsonObject{{"data", world.json(stored, devRequestHost(request))}});
               }));

    backend.on("POST", QStringLiteral("/core-company-memories/{id}"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   DevCoreMemoryWorld::Memory* m =
                       world.find(user.currentCompanyId, request.param(QStringLiteral("id")));
                   if (!m) {
                       return DevAccounts::error(404, QStringLiteral("Core memory not found."));
                   }
                   // The body is read into a copy because readMemory may change fields before it
                   // refuses; the stored record is replaced only on success. Starting from the
                   // stored values also keeps what the body reader never sets: id, company, author
                   // and creation time.
                   DevCoreMemoryWorld::Memory edited = *m;
                   if (auto refused = readMemory(request.jsonObject(), edited)) {
                       return *refused;
                   }
                   *m = edited;
                   world.enqueueReleased(*m);
                   printLine(QStringLiteral("MEMORY %1 updated \"%2\" (%3, %4 %5)")
                                 .arg(m->id, m->title, m->status, m->audienceMode,
                                      m->systemRoles.join(QLatin1Char(','))));
                   world.announceCheck(user.currentCompanyId);
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world.json(*m, devRequestHost(request))}});
               }));

    backend.on("POST", QStringLiteral("/core-company-memories/{id}/send"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   DevCoreMemoryWorld::Memory* m =
                       world.find(user.currentCompanyId, request.param(QStringLiteral("id")));
                   if (!m) {
                       return DevAccounts::error(404, QStringLiteral("Core memory not found."));
                   }
                   DevCoreMemoryWorld::Memory edited = *m;
                   // Sending takes the full body again, so edits made just before sending are
                   // saved too, and a body with neither title nor content gets 422. With both
                   // flags removed, readMemory can only reach its "sent" branch: even
                   // save_as_draft true ends as sent, and any earlier schedule on the record is
                   // cleared.
                   QJsonObject body = request.jsonObject();
                   body.remove(QStringLiteral("save_as_draft"));
                   body.remove(QStringLiteral("scheduled_at"));
                   if (auto refused = readMemory(body, edited)) {
                       return *refused;
                   }
                   *m = edited;
                   world.enqueueReleased(*m);
                   printLine(QStringLiteral("MEMORY %1 sent \"%2\"").arg(m->id, m->title));
                   world.announceCheck(user.currentCompanyId);
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world.json(*m, devRequestHost(request))}});
               }));

    const auto tagJson = [](const DevCoreMemoryWorld::Tag& tag) {
        QJsonObject row{{"id", tag.id}, {"name", tag.name}};
        // created_at is left out altogether for a tag without a valid creation time, instead of
        // being sent empty.
        if (tag.createdAt.isValid()) {
            row.insert("created_at", DevChatWorld::isoText(tag.createdAt));
        }
        return row;
    };
    // Takes the first multipart part called "name". A missing part and a blank one both give an
    // empty string, so callers need a single check for their 422.
    const auto nameOf = [](const FakeHttpRequest& request) {
        for (const FakeHttpPart& part : request.multipartParts()) {
            if (part.name == QLatin1String("name")) {
                return QString::fromUtf8(part.body).trimmed();
            }
        }
        return QString();
    };

    backend.on(
        "GET", QStringLiteral("/core-company-memory-tags"),
        accounts.signedIn([&world, tagJson](const FakeHttpRequest& request, DevAccounts::User&) {
            // The filter is a case-insensitive substring match, so "new" finds "Company News". An
            // empty or absent name lists every tag.
            const QString name = request.query.queryItemValue(QStringLiteral("name"));
            QJsonArray rows;
            for (const DevCoreMemoryWorld::Tag& tag : world.tags()) {
                if (name.isEmpty() || tag.name.contains(name, Qt::CaseInsensitive)) {
                    rows.append(tagJson(tag));
                }
            }
            // Paging is used only when the query has pagination=1; otherwise all matching rows
            // come back without meta. With 45 matches the reply holds the first 30, with last_page
            // 2 and total 45, as the total counts matches before the cut.
            if (request.query.queryItemValue(QStringLiteral("pagination")) == QLatin1String("1")) {
                const QJsonArray page =
                    QJsonArray::fromVariantList(rows.toVariantList().mid(0, 30));
                return FakeHttpReply::json(
                    200, QJsonObject{{"data", page},
                                     {"meta", QJsonObject{{"current_page", 1},
                                                          {"last_page", rows.size() > 30 ? 2 : 1},
                                                          {"per_page", 30},
                                                          {"total", rows.size()}}}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        }));

    backend.on(
        "POST", QStringLiteral("/core-company-memory-tags"),
        accounts.signedIn([&world, tagJson, nameOf](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
            const QString name = nameOf(request);
            if (name.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                          QStringLiteral("name"));
            }
            DevCoreMemoryWorld::Tag tag{world.nextTagId(), name, QDateTime::currentDateTimeUtc()};
            // New tags go to the front, so the list route shows the latest one first.
            world.tags().prepend(tag);
            printLine(QStringLiteral("TAG %1 created \"%2\"").arg(user.name, name));
            return FakeHttpReply::json(201, QJsonObject{{"data", tagJson(tag)}});
        }));

    backend.on("POST", QStringLiteral("/core-company-memory-tags/{id}"),
               accounts.signedIn([&world, tagJson, nameOf](const FakeHttpRequest& request,
                                                           DevAccounts::User&) {
                   // The name is checked before the tag is looked up, so a blank name with an
                   // unknown id answers 422, not 404.
                   const QString name = nameOf(request);
                   if (name.isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                                 QStringLiteral("name"));
                   }
                   // The loop variable must stay a non-const reference, since the rename is
                   // written straight into the world's list.
                   for (DevCoreMemoryWorld::Tag& tag : world.tags()) {
                       if (tag.id == request.param(QStringLiteral("id"))) {
                           tag.name = name;
                           printLine(QStringLiteral("TAG %1 renamed \"%2\"").arg(tag.id, name));
                           return FakeHttpReply::json(200, QJsonObject{{"data", tagJson(tag)}});
                       }
                   }
                   return DevAccounts::error(404, QStringLiteral("Tag not found."));
               }));

    backend.on("DELETE", QStringLiteral("/core-company-memory-tags/{id}"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User&) {
                   QList<DevCoreMemoryWorld::Tag>& tags = world.tags();
                   const QString id = request.param(QStringLiteral("id"));
                   // An unchanged size after removal means no tag had this id, which is how the
                   // 404 is decided.
                   const qsizetype before = tags.size();
                   tags.removeIf([&](const DevCoreMemoryWorld::Tag& tag) { return tag.id == id; });
                   if (tags.size() == before) {
                       return DevAccounts::error(404, QStringLiteral("Tag not found."));
                   }
                   printLine(QStringLiteral("TAG %1 deleted").arg(id));
                   return FakeHttpReply::json(200, QJsonObject{{"message", "tag_deleted"}});
               }));
}
