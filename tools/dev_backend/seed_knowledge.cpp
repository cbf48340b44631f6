// The knowledge base world: the entries of each company and each user's own knowledge tags.
// The first user's first company holds 45 published entries and 10 of his drafts; 2 more of
// his drafts lie in his second company. The drafts list's "draft_count" counts all 12, the
// published list's only the current company's, so the two figures differ. Among the entries:
// the newest carries attachments of every kind (one without a size, one image whose address
// is relative: the app resolves it against the content host and never reads it from disk),
// one body is plain text, one was saved again 0.5 s after it was written, one was edited two
// days later, one has no title and one has a 5,000-character body with bullets and numbers.
// Thirty tags are his, one without a creator. Lists are paged 30 with "meta" and
// "draft_count"; "status" filters, "search" looks in the title and the body's readable text.
// Attachments of new entries come from the upload server's stored uploads named in
// "upload_ids". POST "/debug/knowledge" over loopback makes the next delete or search fail.
#include "dev_accounts.h"

#include "dev_console.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Used for the entries and for the tags.
constexpr int kKnowledgePerPage = 30;

struct DevKnowledgeAttachment {
    QString id;
    QString name;
    // Either a full address, a relative path, or a seeded "@host/..." form that knowledgeJson
    // completes for each request.
    QString url;
    // "image" or "file".
    QString type;
    // Negative: the server sends no size.
    qint64 size = 0;
};

// The defaults are the narrow ones: a private draft with no attachments and no tags.
struct DevKnowledgeEntry {
    int id = 0;
    QString companyId;
    QString authorId;
    QString authorName;
    QString title;
    QString content;
    QString channel = QStringLiteral("private");
    QString status = QStringLiteral("draft");
    QList<DevKnowledgeAttachment> attachments;
    // Ids only, as text. Names are looked up when the entry is sent, so a renamed tag shows its
    // new name on every entry that has it.
    QStringList tagIds;
    QDateTime createdAt;
    QDateTime updatedAt;
};

// ownerId decides who may list and rename the tag. ownerName is only for display, and an empty one
// makes the tag appear without a creator.
struct DevKnowledgeTag {
    int id = 0;
    QString ownerId;
    QString ownerName;
    QString name;
    QDateTime createdAt;
};

// The state all the routes below share. Nothing is written to disk, so a restart brings back the
// seeded entries.
struct DevKnowledgeWorld {
    // find() and tag() return pointers into these vectors. Adding or erasing an element can
    // invalidate them, so use them only within one request and before such a change.
    std::vector<DevKnowledgeEntry> entries;
    std::vector<DevKnowledgeTag> tags;
    int nextEntryId = 5001;
    // The seeded entries name their tags by number, counting from 701, so this start value and
    // those numbers must change together.
    int nextTagId = 701;
    // Set over /debug/knowledge: the next such request fails once.
    bool failNextDelete = false;
    bool failNextSearch = false;

    // The company is part of the key: an entry of another company is not found even when its id is
    // right. Authorship is left to the callers.
    DevKnowledgeEntry* find(const QString& companyId, const QString& id) {
        for (DevKnowledgeEntry& entry : entries) {
            if (QString::number(entry.id) == id && entry.companyId == companyId) {
                return &entry;
            }
        }
        return nullptr;
    }
    // Not limited to an owner, so a colleague who reads a published entry sees its author's tags.
    const DevKnowledgeTag* tag(const QString& id) const {
        for (const DevKnowledgeTag& row : tags) {
            if (QString::number(row.id) == id) {
                return &row;
            }
        }
        return nullptr;
    }
};

// Wraps plain text as a one-step delta: "Hello" becomes [{"insert":"Hello\n"}]. A delta document
// ends with a line break, hence the "\n".
QString knowledgeDelta(const QString& text) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"insert", text + QStringLiteral("\n")}}})
            .toJson(QJsonDocument::Compact));
}

// The text a reader sees: the inserts of a delta list, else the text itself.
QString knowledgeReadable(const QString& content) {
    // Anything that does not parse as a JSON array, ordinary text included, is taken as the
    // readable text itself.
    const QJsonDocument decoded = QJsonDocument::fromJson(content.toUtf8());
    if (!decoded.isArray()) {
        return content;
    }
    QString text;
    for (const QJsonValue& op : decoded.array()) {
        // An insert that is an object, such as an embedded picture, has no text and is skipped.
        if (op.toObject().value("insert").isString()) {
            text += op.toObject().value("insert").toString();
        }
    }
    return text;
}

// A tag without an owner name sends "creator" as null and keeps its other fields.
QJsonObject knowledgeTagJson(const DevKnowledgeTag& tag) {
    return {{"id", QString::number(tag.id)},
            {"name", tag.name},
            {"creator", tag.ownerName.isEmpty() ? QJsonValue()
                                                : QJsonValue(QJsonObject{{"id", tag.ownerId},
                                                                         {"name", tag.ownerName}})},
            {"created_at", tag.createdAt.toUTC().toString(Qt::ISODateWithMs)}};
}

// "@host/..." in a seeded address becomes this server's address as the client reached it.
QJsonObject knowledgeJson(const DevKnowledgeWorld& world, const DevKnowledgeEntry& entry,
                          const QString& viewerId, const QString& host = {}) {
    QJsonArray attachments;
    for (const DevKnowledgeAttachment& file : entry.attachments) {
        QString url = file.url;
        // mid(5) cuts off "@host" and keeps the slash after it, so the path follows directly on
        // the host. Addresses in any other form go out unchanged.
        if (url.startsWith(QLatin1String("@host/"))) {
            url = QStringLiteral("http://") + host + url.mid(5);
        }
        QJsonObject row{
            {"id", file.id}, {"type", file.type}, {"file_url", url}, {"file_name", file.name}};
        // A size of 0 is still sent; only a negative one leaves the key out.
        if (file.size >= 0) {
            row.insert("size", file.size);
        }
        attachments.append(row);
    }
    QJsonArray tags;
    for (const QString& id : entry.tagIds) {
        // An id without a tag is left out silently, so an entry never shows an empty tag.
        if (const DevKnowledgeTag* tag = world.tag(id)) {
            tags.append(knowledgeTagJson(*tag));
        }
    }
    // An empty title is sent as null. "is_mine" depends on the viewer, so this object is built for
    // one user and cannot be reused for another.
    return {{"id", QString::number(entry.id)},
            {"title", entry.title.isEmpty() ? QJsonValue() : QJsonValue(entry.title)},
            {"content", entry.content},
            {"channel", entry.channel},
            {"status", entry.status},
            {"attachments", attachments},
            {"tags", tags},
            {"author", QJsonObject{{"id", entry.authorId}, {"name", entry.authorName}}},
            {"is_mine", entry.authorId == viewerId},
            {"created_at", entry.createdAt.toUTC().toString(Qt::ISODateWithMs)},
            {"updated_at", entry.updatedAt.toUTC().toString(Qt::ISODateWithMs)}};
}

// Fifteen topics; the seeding takes them by i % 15, so the divisor and the table must stay the
// same length.
const char* const kKnowledgeTopics[] = {
    "Onboarding checklist", "Expense claims",  "Leave policy",     "Warehouse safety",
    "Customer refunds",     "Travel booking",  "Laptop setup",     "Quarter close",
    "Supplier contracts",   "Branch opening",  "Payroll calendar", "Data retention",
    "Meeting etiquette",    "Press enquiries", "Fire drill",
};

// Thirty names, one for each seeded tag. The seeding loop reads indexes 0 to 29, so a shorter
// table would be read past its end.
const char* const kKnowledgeTagNames[] = {
    "HR",          "Finance",   "Operations", "IT",        "Legal",      "Safety",
    "Sales",       "Logistics", "Payroll",    "Travel",    "Policy",     "Onboarding",
    "Marketing",   "Support",   "Quality",    "Training",  "Security",   "Facilities",
    "Procurement", "Research",  "Compliance", "Benefits",  "Recruiting", "Events",
    "Branding",    "Partners",  "Audit",      "Inventory", "Wellbeing",  "Archive"};

// About 5,000 characters of headings, bullets and numbered steps, as a delta.
QString knowledgeLongBody() {
    QJsonArray ops;
    // Each line becomes two steps, the text and then its line break, because a delta puts the list
    // format on the line break and not on the text.
    const auto line = [&](const QString& text, const QString& list = {}) {
        ops.append(QJsonObject{{"insert", text}});
        QJsonObject end{{"insert", "\n"}};
        if (!list.isEmpty()) {
            end.insert("attributes", QJsonObject{{"list", list}});
        }
        ops.append(end);
    };
    int written = 0;
    // The length is tested only between sections, so the last one is always complete. A section
    // has 610 characters of text: eight make 4,880, and the ninth ends the loop at 5,490.
    for (int section = 1; written < 5000; ++section) {
        const QString heading = QStringLiteral("Part %1 of the warehouse handbook").arg(section);
        line(heading);
        written += int(heading.size());
        for (int step = 1; step <= 4; ++step) {
            const QString text =
                QStringLiteral("Step %1: check the racks, the labels and the fire exits before "
                               "the shift starts and note what is missing.")
                    .arg(step);
            line(text, QStringLiteral("ordered"));
            written += int(text.size());
        }
        // The aisle numbers join section and point: section 2 has aisles 21, 22 and 23.
        for (int point = 1; point <= 3; ++point) {
            const QString text = QStringLiteral("Keep aisle %1 clear of pallets and boxes at "
                                                "all times.")
                                     .arg(section * 10 + point);
            line(text, QStringLiteral("bullet"));
            written += int(text.size());
        }
    }
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Everything seeded belongs to the first user. Without a user, or without a membership for that
// user, the world stays empty and the routes work on empty lists.
void seedKnowledgeWorld(DevAccounts& accounts, DevKnowledgeWorld& world) {
    if (accounts.users().isEmpty()) {
        return;
    }
    const DevAccounts::User& first = accounts.users().first();
    const QList<DevAccounts::Membership> memberships = accounts.memberships(first.id);
    if (memberships.isEmpty()) {
        return;
    }
    const QString companyId = memberships.first().companyId;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // With a single membership, the two drafts meant for the second company go to the first one as
    // well.
    const QString secondCompanyId =
        memberships.size() > 1 ? memberships.at(1).companyId : companyId;
    // The ids come out as 701 to 730. Ages run from 40 days for the first down to 11 days for the
    // last, so the tag without a creator heads a list sorted newest first.
    for (int i = 0; i < 30; ++i) {
        // The last one came without a creator.
        world.tags.push_back(
            DevKnowledgeTag{world.nextTagId++, first.id, i == 29 ? QString() : first.name,
                            QString::fromLatin1(kKnowledgeTagNames[i]), now.addDays(-40 + i)});
    }
    // Newest first once sorted: entry 0 is the newest.
    for (int i = 0; i < 57; ++i) {
        DevKnowledgeEntry entry;
        entry.id = world.nextEntryId++;
        entry.companyId = i >= 55 ? secondCompanyId : companyId;
        entry.authorId = first.id;
        entry.authorName = first.name;
        const bool draft = i >= 45;
        entry.status = draft ? QStringLiteral("draft") : QStringLiteral("published");
        // Every third entry is public, starting with the newest.
        entry.channel = i % 3 == 0 ? QStringLiteral("public") : QStringLiteral("private");
        const QString topic = QString::fromLatin1(kKnowledgeTopics[i % 15]);
        // Topics repeat after 15 entries, and later rounds get a number: i = 16 is topic 1 in
        // round 16 / 15 + 1 = 2, so "Expense claims (2)".
        entry.title = draft
                          ? QStringLiteral("Draft: %1").arg(topic)
                          : (i < 15 ? topic : QStringLiteral("%1 (%2)").arg(topic).arg(i / 15 + 1));
        entry.content =
            knowledgeDelta(QStringLiteral("How we handle %1 at the company.").arg(topic.toLower()));
        // Not a JSON list, so it takes the plain-text way through knowledgeReadable.
        if (i == 1) {
            entry.content =
                QStringLiteral("Plain text body: ask the front desk for a visitor badge.");
        }
        if (i == 0) {
            // Every kind the viewers tell apart; one without a size, one relative address.
            entry.attachments = {
                {QStringLiteral("kfile-photo"), QStringLiteral("front-desk.png"),
                 QStringLiteral("@host/dev-avatars/avatar-sun.png"), QStringLiteral("image"),
                 48128},
                {QStringLiteral("kfile-plan"), QStringLiteral("floor-plan.png"),
                 QStringLiteral("knowledge/floor-plan.png"), QStringLiteral("image"), 1536},
                {QStringLiteral("kfile-pdf"), QStringLiteral("welcome-pack.pdf"),
                 QStringLiteral("@host/dev-files/knowledge/welcome-pack.pdf"),
                 QStringLiteral("file"), 245760},
                {QStringLiteral("kfile-doc"), QStringLiteral("first-week.docx"),
                 QStringLiteral("@host/dev-files/knowledge/first-week.docx"),
                 QStringLiteral("file"), 18432},
                {QStringLiteral("kfile-sheet"), QStringLiteral("contacts.xlsx"),
                 QStringLiteral("@host/dev-files/knowledge/contacts.xlsx"), QStringLiteral("file"),
                 -1},
                {QStringLiteral("kfile-zip"), QStringLiteral("templates.zip"),
                 QStringLiteral("@host/dev-files/knowledge/templates.zip"), QStringLiteral("file"),
                 1048576},
            };
        }
        // A relative address on a document, next to the relative picture of entry 0.
        if (i == 2) {
            entry.attachments.append(DevKnowledgeAttachment{
                QStringLiteral("kfile-relative"), QStringLiteral("handbook.pdf"),
                QStringLiteral("knowledge/handbook.pdf"), QStringLiteral("file"), 24576});
        }
        // Goes out as null, so the app has to show an entry without a title.
        if (i == 5) {
            entry.title.clear();
        }
        if (i == 6) {
            entry.title = QStringLiteral("Warehouse handbook");
            entry.content = knowledgeLongBody();
        }
        // Relies on the tags above having the ids 701 to 730. Entry 30 starts again at 701.
        entry.tagIds = {QString::number(701 + i % 30)};
        // Entry 0 ends up with three tags: 701, 702 and 703.
        if (i == 0) {
            entry.tagIds << QString::number(702) << QString::number(703);
        }
        // One hour apart, from one hour ago for entry 0 to 57 hours ago for entry 56. The list is
        // sorted by this time.
        entry.createdAt = now.addSecs(-3600 * (i + 1));
        entry.updatedAt = entry.createdAt;
        if (i == 3) {
            // Saved again at once: still shown with its creation time.
            entry.updatedAt = entry.createdAt.addMSecs(500);
        }
        // A clearly later edit. It does not move the entry up, because the order uses the creation
        // time.
        if (i == 4) {
            entry.updatedAt = entry.createdAt.addDays(2);
        }
        world.entries.push_back(entry);
    }
}

// The upload ids and tag ids of a create or update; fails on an upload the server never stored.
bool readKnowledgeBody(FakeBackend& backend, const QJsonObject& body, DevKnowledgeEntry& entry,
                       QString* failure) {
    // Each field is read from the body and none is kept from before: a missing title becomes
    // empty, a missing status means draft. The fields are written before the uploads are checked,
    // so `entry` is partly changed when this returns false and callers must throw it away.
    entry.title = body.value("title").toString();
    entry.content = body.value("content").toString();
    // Only the exact word "public" opens the entry to others; anything else, or nothing, means
    // private.
    entry.channel = body.value("channel").toString() == QLatin1String("public")
                        ? QStringLiteral("public")
                        : QStringLiteral("private");
    entry.status = body.value("status").toString() == QLatin1String("published")
                       ? QStringLiteral("published")
                       : QStringLiteral("draft");
    // Collected separately because the loop still searches the entry's present attachments.
    QList<DevKnowledgeAttachment> kept;
    for (const QJsonValue& id : body.value("upload_ids").toArray()) {
        const QString uploadId = id.toString();
        // Attachments the entry already has are matched by id first and kept as they are. The
        // seeded ones, such as "kfile-pdf", were made without an upload and would otherwise have
        // to be in the upload store.
        const auto existing =
            std::find_if(entry.attachments.begin(), entry.attachments.end(),
                         [&](const DevKnowledgeAttachment& file) { return file.id == uploadId; });
        if (existing != entry.attachments.end()) {
            kept.append(*existing);
            continue;
        }
        const DevUploads::Stored* stored = DevUploads::of(backend).stored(uploadId);
        if (!stored) {
            *failure = QStringLiteral("upload_not_found");
            return false;
        }
        // The kind is judged by the file name alone, ignoring case: "Plan.PNG" is an image,
        // "plan.svg" a file.
        const QString lower = stored->name.toLower();
        const bool image = lower.endsWith(".png") || lower.endsWith(".jpg") ||
                           lower.endsWith(".jpeg") || lower.endsWith(".gif") ||
                           lower.endsWith(".webp");
        kept.append(DevKnowledgeAttachment{stored->id, stored->name, stored->url,
                                           image ? QStringLiteral("image") : QStringLiteral("file"),
                                           stored->size});
    }
    // The list in the body is complete: an attachment whose id it does not name is dropped, and
    // the new order is the body's.
    entry.attachments = kept;
    // Tag ids are stored without a check. One that matches no tag is skipped when the entry is
    // sent.
    entry.tagIds.clear();
    for (const QJsonValue& id : body.value("tag_ids").toArray()) {
        entry.tagIds.append(id.toString());
    }
    return true;
}

// The name may come as a multipart field or as an ordinary form field. The multipart one wins even
// when it is blank; without either, the result is empty and the callers refuse it.
QString knowledgeFormName(const FakeHttpRequest& request) {
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == QLatin1String("name")) {
            return QString::fromUtf8(part.body).trimmed();
        }
    }
    return request.form().queryItemValue("name").trimmed();
}

} // namespace

// The accounts must already be there when this runs, since the entries are seeded once, for the
// first user found. All routes then share that one world.
void seedKnowledge(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Shared by the handlers, which outlive this function.
    auto world = std::make_shared<DevKnowledgeWorld>();
    seedKnowledgeWorld(accounts, *world);
    FakeBackend* server = &backend;

    backend.on(
        "GET", QStringLiteral("/core-company-knowledges"),
        accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString status = request.query.queryItemValue("status");
            const QString search = request.query.queryItemValue("search").toLower();
            // The search text is tested first, so loading the list without a search does not use
            // up the planned failure. The exchange clears the flag as it reads it, and the retry
            // succeeds.
            if (!search.isEmpty() && std::exchange(world->failNextSearch, false)) {
                return DevAccounts::error(503, QStringLiteral("knowledge_search_unavailable"));
            }
            const QString host = devRequestHost(request);
            // Pointers into the stored entries, not copies. They hold because nothing is added or
            // erased while this request is answered.
            std::vector<const DevKnowledgeEntry*> rows;
            int drafts = 0;
            int allDrafts = 0;
            for (const DevKnowledgeEntry& entry : world->entries) {
                // Counted before the company filter, so it covers the user's drafts everywhere.
                allDrafts += entry.status == QLatin1String("draft") && entry.authorId == user.id;
                if (entry.companyId != user.currentCompanyId) {
                    continue;
                }
                // A draft is its author's alone.
                if (entry.status == QLatin1String("draft") && entry.authorId != user.id) {
                    continue;
                }
                // Counted before the status and search filters, so the figure stays the same while
                // the user types a search.
                drafts += entry.status == QLatin1String("draft");
                if (!status.isEmpty() && entry.status != status) {
                    continue;
                }
                // The readable text is searched, not the stored delta; otherwise "insert" would
                // match almost every entry.
                if (!search.isEmpty() && !entry.title.toLower().contains(search) &&
                    !knowledgeReadable(entry.content).toLower().contains(search)) {
                    continue;
                }
                rows.push_back(&entry);
            }
            // Entries created at the same millisecond keep the order in which they were stored.
            std::stable_sort(rows.begin(), rows.end(),
                             [](const DevKnowledgeEntry* a, const DevKnowledgeEntry* b) {
                                 return a->createdAt > b->createdAt;
                             });
            // A missing, unreadable or negative page becomes page 1.
            const int page = std::max(1, request.query.queryItemValue("page").toInt());
            QJsonObject reply = devPage(page, kKnowledgePerPage, rows.size(), [&](qsizetype i) {
                return knowledgeJson(*world, *rows[static_cast<std::size_t>(i)], user.id, host);
            });
            // The drafts list counts the member's drafts of every company.
            reply.insert("draft_count", status == QLatin1String("draft") ? allDrafts : drafts);
            return FakeHttpReply::json(200, reply);
        }));

    backend.on("GET", QStringLiteral("/core-company-knowledges/{id}"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const DevKnowledgeEntry* entry =
                       world->find(user.currentCompanyId, request.param("id"));
                   // A colleague's draft answers exactly like an entry that does not exist.
                   if (!entry ||
                       (entry->status == QLatin1String("draft") && entry->authorId != user.id)) {
                       return DevAccounts::error(404, QStringLiteral("knowledge_not_found"));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", knowledgeJson(*world, *entry, user.id,
                                                               devRequestHost(request))}});
               }));

    backend.on(
        "POST", QStringLiteral("/core-company-knowledges"),
        accounts.signedIn([world, server](const FakeHttpRequest& request, DevAccounts::User& user) {
            DevKnowledgeEntry entry;
            QString failure;
            // The id is taken only after the body is accepted, so a refused create uses up no
            // number.
            if (!readKnowledgeBody(*server, request.jsonObject(), entry, &failure)) {
                return DevAccounts::error(422, failure);
            }
            entry.id = world->nextEntryId++;
            // Company and author come from the signed-in user and never from the body.
            entry.companyId = user.currentCompanyId;
            entry.authorId = user.id;
            entry.authorName = user.name;
            // Both times are the same value, so a new entry does not look edited.
            entry.createdAt = entry.updatedAt = QDateTime::currentDateTimeUtc();
            world->entries.push_back(entry);
            printLine(QStringLiteral("KNOWLEDGE created %1 (%2, %3 files)")
                          .arg(entry.id)
                          .arg(entry.status)
                          .arg(entry.attachments.size()));
            return FakeHttpReply::json(
                201, QJsonObject{{"data", knowledgeJson(*world, entry, user.id)}});
        }));

    backend.on(
        "POST", QStringLiteral("/core-company-knowledges/{id}"),
        accounts.signedIn([world, server](const FakeHttpRequest& request, DevAccounts::User& user) {
            DevKnowledgeEntry* entry = world->find(user.currentCompanyId, request.param("id"));
            // Colleagues can read a published entry but only its author can change it; for others
            // it is "not found".
            if (!entry || entry->authorId != user.id) {
                return DevAccounts::error(404, QStringLiteral("knowledge_not_found"));
            }
            // The body is read into a copy because a refused one leaves it half filled. The stored
            // entry is replaced only after everything was accepted. Id, author, company and
            // creation time carry over with the copy.
            DevKnowledgeEntry next = *entry;
            QString failure;
            if (!readKnowledgeBody(*server, request.jsonObject(), next, &failure)) {
                return DevAccounts::error(422, failure);
            }
            next.updatedAt = QDateTime::currentDateTimeUtc();
            *entry = next;
            printLine(
                QStringLiteral("KNOWLEDGE updated %1 (%2)").arg(entry->id).arg(entry->status));
            return FakeHttpReply::json(
                200, QJsonObject{{"data", knowledgeJson(*world, *entry, user.id)}});
        }));

    backend.on("DELETE", QStringLiteral("/core-company-knowledges/{id}"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   // Tested before the lookup, so the next delete uses up the failure even when
                   // its entry does not exist. Nothing is erased.
                   if (std::exchange(world->failNextDelete, false)) {
                       return DevAccounts::error(503, QStringLiteral("knowledge_delete_failed"));
                   }
                   // Company and author are part of the search, so another user's entry answers
                   // 404 and stays.
                   const auto found =
                       std::find_if(world->entries.begin(), world->entries.end(),
                                    [&](const DevKnowledgeEntry& entry) {
                                        return QString::number(entry.id) == request.param("id") &&
                                               entry.companyId == user.currentCompanyId &&
                                               entry.authorId == user.id;
                                    });
                   if (found == world->entries.end()) {
                       return DevAccounts::error(404, QStringLiteral("knowledge_not_found"));
                   }
                   world->entries.erase(found);
                   return FakeHttpReply::json(204, QJsonValue());
               }));

    backend.on("GET", QStringLiteral("/core-company-knowledge-tags"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const QString name = request.query.queryItemValue("name").toLower();
                   std::vector<const DevKnowledgeTag*> rows;
                   for (const DevKnowledgeTag& tag : world->tags) {
                       // Users see their own tags only. The name filter matches any part and
                       // ignores case: "ro" finds "Procurement".
                       if (tag.ownerId == user.id &&
                           (name.isEmpty() || tag.name.toLower().contains(name))) {
                           rows.push_back(&tag);
                       }
                   }
                   // The newest first, so a tag just created is on top.
                   std::stable_sort(rows.begin(), rows.end(),
                                    [](const DevKnowledgeTag* a, const DevKnowledgeTag* b) {
                                        return a->createdAt > b->createdAt;
                                    });
                   // One conversion for both forms of the answer, so a tag looks the same paged or
                   // not.
                   const auto row = [&](qsizetype i) {
                       return QJsonValue(knowledgeTagJson(*rows[static_cast<std::size_t>(i)]));
                   };
                   // "pagination=0" returns all tags at once, without the page details.
                   if (request.query.queryItemValue("pagination") == QLatin1String("0")) {
                       QJsonArray all;
                       for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
                           all.append(row(i));
                       }
                       return FakeHttpReply::json(200, QJsonObject{{"data", all}});
                   }
                   const int page = std::max(1, request.query.queryItemValue("page").toInt());
                   return FakeHttpReply::json(200,
                                              devPage(page, kKnowledgePerPage, rows.size(), row));
               }));

    backend.on("POST", QStringLiteral("/core-company-knowledge-tags"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const QString name = knowledgeFormName(request);
                   if (name.isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("name_required"), "name");
                   }
                   // The signed-in user becomes the owner, which puts the tag in that user's list
                   // alone.
                   world->tags.push_back(DevKnowledgeTag{world->nextTagId++, user.id, user.name,
                                                         name, QDateTime::currentDateTimeUtc()});
                   return FakeHttpReply::json(
                       201, QJsonObject{{"data", knowledgeTagJson(world->tags.back())}});
               }));

    backend.on(
        "POST", QStringLiteral("/core-company-knowledge-tags/{id}"),
        accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString name = knowledgeFormName(request);
            for (DevKnowledgeTag& tag : world->tags) {
                // The tag is found before the name is judged, so a blank name for an unknown tag,
                // or for someone else's, answers 404 and not 422.
                if (QString::number(tag.id) == request.param("id") && tag.ownerId == user.id) {
                    if (name.isEmpty()) {
                        return DevAccounts::error(422, QStringLiteral("name_required"), "name");
                    }
                    // Entries hold only the tag's id, so they show the new name the next time they
                    // are loaded.
                    tag.name = name;
                    return FakeHttpReply::json(200, QJsonObject{{"data", knowledgeTagJson(tag)}});
                }
            }
            return DevAccounts::error(404, QStringLiteral("tag_not_found"));
        }));

    // POST "/debug/knowledge" {"fail_next": ["delete", "search"]} over loopback: the next
    // delete of an entry, the next search, or both, fail once with 503.
    backend.on("POST", QStringLiteral("/debug/knowledge"), [world](const FakeHttpRequest& request) {
        if (!request.peerAddress.isLoopback()) {
            return DevAccounts::error(403,
                                      QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
        }
        // Each call sets both flags: a name left out is switched off, and an empty or missing list
        // cancels a failure that has not happened yet.
        const QJsonArray next = request.jsonObject().value("fail_next").toArray();
        world->failNextDelete = next.contains(QStringLiteral("delete"));
        world->failNextSearch = next.contains(QStringLiteral("search"));
        return FakeHttpReply::json(200, QJsonObject{{"fail_next", next}});
    });

    // POST "/debug/uploads" {"blocked_extensions": ["pdf"]} over loopback: the upload server
    // refuses those extensions (422 extension_blocked) until set to an empty list.
    backend.on("POST", QStringLiteral("/debug/uploads"), [server](const FakeHttpRequest& request) {
        if (!request.peerAddress.isLoopback()) {
            return DevAccounts::error(403,
                                      QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
        }
        // Lower case, so "PDF" and "pdf" are one entry. The new set replaces the former one rather
        // than adding to it.
        QSet<QString> blocked;
        for (const QJsonValue& value : request.jsonObject().value("blocked_extensions").toArray()) {
            blocked.insert(value.toString().toLower());
        }
        // Set on the backend's upload store, so it applies to uploads for any purpose, not just
        // for knowledge entries.
        DevUploads::of(*server).setBlockedExtensions(blocked);
        // Answers the set as it was stored, without repeats and in no particular order.
        return FakeHttpReply::json(
            200, QJsonObject{{"blocked_extensions", QJsonArray::fromStringList(blocked.values())}});
    });
}
