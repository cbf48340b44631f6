/*
 * Keeps memories and announcements in a store owned by the backend and serves them over HTTP and
 * the event channel. seedCoreMemory gets the store from DevCoreMemoryWorld::of, which fills it on
 * first use, and registers handlers around it. A change travels in steps: the row's updatedAt
 * moves, announceCheck tells users to sync, and the sync route sends what changed after their
 * cursor. Deleted rows stay stored for that reason, so rowsOf includes them and find does not.
 * Queued announcements wait per user until markSeen moves them to the seen list.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_core_memory_world.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QUrlQuery>
#include <QtMath>

#include <algorithm>

// Core memories and announcements: one world per company (Shwe Pyi's seeded with 45 sent
// memories and 6 drafts, scheduled ones among them), the check-then-sync routes and the check
// whisper, and each member's forced-read queue, which starts empty.
namespace {

const QString kMemoryUserChannel = QStringLiteral("private-App.Models.User.");
// One name for both directions: a client's whisper is recognised by it, and the answer, like an
// unasked check, is pushed under it.
const QString kMemoryCheckEvent = QStringLiteral("client-core-company-memory-check");
// The seed gives company 1 a total of 55 rows (45 memories, 3 odd ones, 7 drafts), so its
// unfiltered list has 30 on page 1 and 25 on page 2.
constexpr int kPageSize = 30;

QString memoryIso(const QDateTime& time) {
    return DevChatWorld::isoText(time);
}

// A rich body: a bold heading line and a paragraph, as the editor writes it.
QString richBody(const QString& heading, const QString& paragraph) {
    // Operations of a Quill delta. The line break after the heading is an insert of its own, so
    // bold covers the heading text alone, and the last insert ends in the newline that a delta
    // document has to end with.
    const QJsonArray ops{
        QJsonObject{{"insert", heading}, {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", QStringLiteral("\n")}},
        QJsonObject{{"insert", paragraph + QStringLiteral("\n")}},
    };
    // Content is one string field for rich and plain text alike, so the delta is stored as JSON
    // text and not as an array.
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

QByteArray memoryPng(int index) {
    QImage image(320, 200, QImage::Format_RGB32);
    // The index picks the hue: 5 gives 235, and 10 gives 470 % 360 = 110. The remainder keeps it
    // below 360, the limit of fromHsv, and neighbouring pictures get clearly different colours.
    image.fill(QColor::fromHsv((index * 47) % 360, 90, 230));
    QPainter painter(&image);
    painter.setPen(QColor(40, 40, 60));
    painter.drawRect(image.rect().adjusted(8, 8, -9, -9));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Site photo %1").arg(index));
    // The drawing has to be finished before the image is saved below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Two seconds of a 440 Hz tone at 16000 samples a second: 32000 samples of 16 bits, so 64000 bytes
// are handed to devMonoWav.
QByteArray memoryWav() {
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    // WAV samples are little-endian, while QDataStream writes big-endian unless told otherwise;
    // without this line the tone would come out as noise.
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < 16000 * 2; ++i) {
        // The peak of 6000 stays well inside the 16-bit limit of 32767. The first two values are 0
        // and 1031, the conversion cutting off the fraction.
        out << qint16(6000 * qSin(2 * M_PI * 440 * i / 16000.0));
    }
    return devMonoWav(samples, 16000);
}

const char* const kTopics[] = {
    "Cement delivery to Thingangyun",  "Steel price list for March",
    "Warehouse 2 stock count",         "Supplier visit from Mandalay",
    "Customs papers for the Muse lot", "New forklift driver schedule",
    "Invoice numbering change",        "Roof sheet samples",
    "Holiday roster for Thingyan",     "Tile breakage claim",
};

const char* const kLongParagraph =
    "Every branch keeps its stock sheet up to date before the end of the day. The sheet lists "
    "each item received, each item sent out and each item returned, with the name of the member "
    "who handled it. Differences of more than two per cent are reported to the warehouse lead "
    "the same day, with photographs of the pallets concerned. ";

} // namespace

// The store is found again as a direct child of the backend, so there is one per backend and no
// global. The first call builds and fills it; the backend, as its parent, deletes it.
DevCoreMemoryWorld& DevCoreMemoryWorld::of(FakeBackend& backend) {
    if (auto* existing =
            backend.findChild<DevCoreMemoryWorld*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* world = new DevCoreMemoryWorld(backend);
    world->seed();
    return *world;
}

DevCoreMemoryWorld::DevCoreMemoryWorld(FakeBackend& backend)
    : QObject(&backend), backend_(backend) {
}

void DevCoreMemoryWorld::seed() {
    // Shwe Pyi Trading is company 1; its members write the memories.
    const QString company = QStringLiteral("1");
    const QList<Author> authors{
        {QStringLiteral("1"), QStringLiteral("Aung Min Thu")},
        {QStringLiteral("104"), QStringLiteral("Hnin Wai Phyo")},
        {QStringLiteral("101"), QStringLiteral("Kyaw Zin Htet")},
        {QStringLiteral("102"), QStringLiteral("Thandar Aye")},
    };
    // Sent rows lie 30 hours apart from here on. The last of the 45 comes 44 * 30 = 1320 hours, or
    // 55 days, after the base and the last odd row 58.75 days after it, so they are all in the
    // past.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-60);
    for (int i = 0; i < 45; ++i) {
        Memory m;
        m.id = QString::number(5001 + i);
        m.companyId = company;
        m.type = QStringLiteral("memory");
        // The ten topics repeat with a number: row 0 has the first topic as it is, row 10 the same
        // with "(2)", and row 44 the fifth topic with "(5)".
        m.title = QString::fromLatin1(kTopics[i % 10]) +
                  (i >= 10 ? QStringLiteral(" (%1)").arg(i / 10 + 1) : QString());
        const QString paragraph =
            QStringLiteral("Noted by the team on day %1. Please keep this in mind for the next "
                           "order and tell the branch leads.")
                .arg(i + 1);
        // Even rows are rich and odd rows plain, so a reader of content meets both forms side by
        // side.
        m.content = i % 2 == 0 ? richBody(m.title, paragraph) : paragraph;
        m.status = QStringLiteral("sent");
        m.author = authors.at(i % authors.size());
        m.audienceMode = i % 4 == 0   ? QStringLiteral("all")
                         : i % 4 == 1 ? QStringLiteral("selected_departments")
                         : i % 4 == 2 ? QStringLiteral("selected_roles")
                                      : QStringLiteral("selected_users");
        // Rows 2, 10, 18 and so on go to management, rows 6, 14, 22 and so on to supervisors: the
        // test by 8 splits the rows that leave 2 when divided by 4.
        if (m.audienceMode == QLatin1String("selected_roles")) {
            m.systemRoles = i % 8 == 2 ? QStringList{QStringLiteral("management")}
                                       : QStringList{QStringLiteral("supervisor")};
        }
        m.createdAt = base.addSecs(qint64(i) * 3600 * 30);
        m.updatedAt = m.createdAt;
        m.sentAt = m.createdAt;
        // The three attachment tests sometimes meet: row 10 has a picture and a voice note, row 25
        // a picture and a file, row 31 a voice note and a file. The id prefixes matter, since the
        // file route picks the kind of content by them.
        if (i % 5 == 0) {
            m.attachments.append({QStringLiteral("cm-img-%1").arg(i), QStringLiteral("image"),
                                  QStringLiteral("site-%1.png").arg(i)});
        }
        if (i % 7 == 3) {
            m.attachments.append({QStringLiteral("cm-voice-%1").arg(i), QStringLiteral("audio"),
                                  QStringLiteral("voice-note-%1.wav").arg(i)});
        }
        if (i % 6 == 1) {
            m.attachments.append({QStringLiteral("cm-file-%1").arg(i), QStringLiteral("file"),
                                  QStringLiteral("stock-sheet-%1.pdf").arg(i)});
        }
        memories_.append(m);
    }
    // Rows the page must show as they are: a picture whose address has no host, a title
    // without a body, and a text that opens with "[" but is no delta.
    struct Odd {
        const char* title;
        const char* content;
        bool relativePicture;
    };
    const Odd odd[] = {
        {"Warehouse gate photo", "The new gate, as the contractor left it.", true},
        {"Inventory day is the last Friday", "", false},
        {"", "[Reminder] Lock the cash drawer before leaving.", false},
    };
    int oddIndex = 0;
    for (const Odd& o : odd) {
        Memory m;
        m.id = QString::number(5046 + oddIndex);
        m.companyId = company;
        m.type = QStringLiteral("memory");
        m.title = QString::fromUtf8(o.title);
        m.content = QString::fromUtf8(o.content);
        m.status = QStringLiteral("sent");
        m.author = authors.at((oddIndex + 1) % authors.size());
        m.audienceMode = QStringLiteral("all");
        m.createdAt = base.addSecs(qint64(45 + oddIndex) * 3600 * 30);
        m.updatedAt = m.createdAt;
        m.sentAt = m.createdAt;
        if (o.relativePicture) {
            // The last value makes the file relative, which json turns into an address without
            // scheme and host.
            m.attachments.append({QStringLiteral("cm-img-rel"), QStringLiteral("image"),
                                  QStringLiteral("gate.png"), true});
        }
        memories_.append(m);
        ++oddIndex;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Draft {
        const char* title;
        const char* type;
        int scheduledInHours; // 0: a plain draft
        bool withBody;
    };
    const Draft drafts[] = {
        {"Price list for April", "memory", 0, true},
        {"Thingyan closing days", "announcement", 48, true},
        {"Safety briefing on Monday", "announcement", 20, true},
        {"Notes from the Mandalay call", "memory", 0, false},
        {"New delivery zones", "memory", 72, true},
        {"Quarterly stock count", "announcement", 0, true},
    };
    // An audience no pick of the editor stands for: the board and the managers.
    Memory boardAndManagers;
    // Outside 6001 to 6006, which the drafts in the loop below take.
    boardAndManagers.id = QStringLiteral("6101");
    boardAndManagers.companyId = company;
    boardAndManagers.type = QStringLiteral("memory");
    boardAndManagers.title = QStringLiteral("Budget review for the board and managers");
    boardAndManagers.content =
        richBody(boardAndManagers.title, QStringLiteral("Figures to go through on Thursday."));
    boardAndManagers.status = QStringLiteral("draft");
    boardAndManagers.author = authors.at(0);
    boardAndManagers.audienceMode = QStringLiteral("selected_roles");
    boardAndManagers.systemRoles = {QStringLiteral("bod"), QStringLiteral("management")};
    boardAndManagers.createdAt = now.addSecs(-3600 * 40);
    boardAndManagers.updatedAt = boardAndManagers.createdAt;
    memories_.append(boardAndManagers);

    const char* const tagNames[] = {"Urgent",   "Payroll", "Holiday",  "Safety",
                                    "Stock",    "Customs", "Training", "Branch news",
                                    "Delivery", "Finance", "HR",       "Thingyan"};
    int tagIndex = 0;
    for (const char* name : tagNames) {
        Tag tag{QString::number(901 + tagIndex), QString::fromUtf8(name),
                base.addDays(tagIndex * 4)};
        if (tagIndex == 7) {
            tag.createdAt = QDateTime(); // one tag the server sends without created_at
        }
        tags_.append(tag);
        ++tagIndex;
    }

    int next = 0;
    for (const Draft& d : drafts) {
        Memory m;
        m.id = QString::number(6001 + next);
        m.companyId = company;
        m.type = QString::fromLatin1(d.type);
        m.title = QString::fromLatin1(d.title);
        // A draft without a body holds three blanks and not an empty string, so a plain isEmpty
        // test would take it for written.
        m.content = d.withBody
                        ? richBody(m.title, QStringLiteral("Draft text to finish before sending."))
                        : QStringLiteral("   ");
        m.status = QStringLiteral("draft");
        m.author = authors.at(next % 2);
        m.audienceMode = QStringLiteral("all");
        // From 5 hours ago for the first draft to 30 hours for the sixth, which puts the first at
        // the head of a list sorted by creation time.
        m.createdAt = now.addSecs(-3600 * (next + 1) * 5);
        m.updatedAt = m.createdAt;
        // A plain draft keeps an invalid scheduledAt, which json writes as null. A value of 48
        // means two days after the seeding.
        if (d.scheduledInHours > 0) {
            m.scheduledAt = now.addSecs(3600 * d.scheduledInHours);
        }
        memories_.append(m);
        ++next;
    }
}

// Includes deleted rows: sync has to report them and check has to count their time, so a caller
// that shows rows must test deleted itself. The pointers lead into the store and must not be kept
// across an append, which may move the rows.
QList<DevCoreMemoryWorld::Memory*> DevCoreMemoryWorld::rowsOf(const QString& companyId) {
    QList<Memory*> rows;
    for (Memory& m : memories_) {
        if (m.companyId == companyId) {
            rows.append(&m);
        }
    }
    return rows;
}

// The company is part of the match, so an id of another company is treated as missing, and so is a
// deleted row. The result is null in those cases and otherwise a writable pointer into the store.
DevCoreMemoryWorld::Memory* DevCoreMemoryWorld::find(const QString& companyId, const QString& id) {
    for (Memory& m : memories_) {
        if (m.companyId == companyId && m.id == id && !m.deleted) {
            return &m;
        }
    }
    return nullptr;
}

QJsonObject DevCoreMemoryWorld::json(const Memory& m, const QString& host) const {
    // Keeps the order of the ids given and leaves out an id that no tag has.
    const auto tagsJson = [this](const QStringList& ids) {
        QJsonArray rows;
        for (const QString& id : ids) {
            for (const Tag& tag : tags_) {
                if (tag.id == id) {
                    rows.append(QJsonObject{{"id", tag.id}, {"name", tag.name}});
                }
            }
        }
        return rows;
    };
    QJsonArray attachments;
    for (const File& file : m.attachments) {
        // The handlers pass the host in from the request, since an absolute address is built on
        // it; a relative file goes out without it.
        const QString url =
            file.relative ? QStringLiteral("dev-core-memory-files/%1/%2").arg(file.id, file.name)
                          : QStringLiteral("http://%1/dev-core-memory-files/%2/%3")
                                .arg(host, file.id, file.name);
        // The 48213 bytes match the padded body that the file route serves for a document, so the
        // two numbers have to change together. Pictures and voice notes report 0.
        attachments.append(QJsonObject{{"id", file.id},
                                       {"data_type", file.kind},
                                       {"file_url", url},
                                       {"file_name", file.name},
                                       {"size", file.kind == QLatin1String("file") ? 48213 : 0}});
    }
    return QJsonObject{
        {"id", m.id},
        {"type", m.type},
        {"title", m.title},
        {"content", m.content},
        {"upload_ids", QJsonArray::fromStringList(m.uploadIds)},
        {"attachments", attachments},
        {"audience_mode", m.audienceMode},
        {"audience_meta",
         QJsonObject{{"system_roles", QJsonArray::fromStringList(m.systemRoles)},
                     {"user_ids", QJsonArray::fromStringList(m.userIds)},
                     {"department_ids", QJsonArray::fromStringList(m.departmentIds)}}},
        {"status", m.status},
        {"scheduled_at",
         m.scheduledAt.isValid() ? QJsonValue(memoryIso(m.scheduledAt)) : QJsonValue()},
        {"sent_at", m.sentAt.isValid() ? QJsonValue(memoryIso(m.sentAt)) : QJsonValue()},
        {"author", QJsonObject{{"id", m.author.id}, {"name", m.author.name}, {"profile", ""}}},
        {"created_at", memoryIso(m.createdAt)},
        {"updated_at", memoryIso(m.updatedAt)},
        {"force_read", m.forceRead},
        {"tags", tagsJson(m.tagIds)},
    };
}

// Answers whether something changed after since. An invalid since means no cursor and asks for a
// sync even in an empty company. The comparison is strict: with the latest change at 10:00, a
// cursor of 10:00 needs no sync and one of 09:59 does.
QJsonObject DevCoreMemoryWorld::check(const QString& companyId, const QDateTime& since) {
    QDateTime latest;
    for (const Memory* m : rowsOf(companyId)) {
        if (!latest.isValid() || m->updatedAt > latest) {
            latest = m->updatedAt;
        }
    }
    return QJsonObject{
        {"need_to_sync", !since.isValid() || (latest.isValid() && latest > since)},
        {"latest_updated_at", latest.isValid() ? QJsonValue(memoryIso(latest)) : QJsonValue()}};
}

// Goes to users who have the company open now; a member working in another company is not told.
// Their cursors are not known here, so an invalid time is passed and the check says that a sync is
// needed.
void DevCoreMemoryWorld::announceCheck(const QString& companyId) {
    DevAccounts& accounts = DevAccounts::of(backend_);
    for (const DevAccounts::User& user : accounts.users()) {
        if (user.currentCompanyId == companyId) {
            backend_.pushEvent(kMemoryUserChannel + user.id, kMemoryCheckEvent,
                               check(companyId, QDateTime()));
        }
    }
}

// The given id is replaced by the next number. The reference returned may go stale at the next
// append, so publish and addListed copy the id out at once.
DevCoreMemoryWorld::Memory& DevCoreMemoryWorld::add(Memory memory) {
    memory.id = QString::number(nextId_++);
    memories_.append(memory);
    return memories_.last();
}

// Writes and sends an announcement in one go. The forced argument sets the flag and the title; the
// queueing below does not depend on it.
QString DevCoreMemoryWorld::publish(const QString& companyId, bool forced, bool longBody) {
    Memory m;
    m.companyId = companyId;
    m.type = QStringLiteral("announcement");
    m.forceRead = forced;
    m.title = forced ? QStringLiteral("Stock count rules for every branch")
                     : QStringLiteral("Office closed on Friday afternoon");
    QString paragraph;
    if (longBody) {
        for (int i = 0; i < 14; ++i) {
            paragraph += QString::fromLatin1(kLongParagraph);
        }
    } else {
        paragraph = QStringLiteral("The office closes at noon this Friday for the building's "
                                   "maintenance.");
    }
    m.content = richBody(m.title, paragraph);
    m.status = QStringLiteral("sent");
    m.audienceMode = QStringLiteral("all");
    m.author = {QStringLiteral("104"), QStringLiteral("Hnin Wai Phyo")};
    m.createdAt = QDateTime::currentDateTimeUtc();
    m.updatedAt = m.createdAt;
    m.sentAt = m.createdAt;
    const QString id = add(m).id;
    // Every signed-in member of the company is in its audience.
    DevAccounts& accounts = DevAccounts::of(backend_);
    for (const DevAccounts::User& user : accounts.users()) {
        // Membership counts here, not the company open now, so a member working elsewhere is
        // queued too. The pending route looks ids up in the current company, so the item shows
        // once they switch to this one.
        if (accounts.membership(user.id, companyId)) {
            queues_[user.id].append(id);
            backend_.pushEvent(kMemoryUserChannel + user.id, QStringLiteral("NewCompanyMemory"),
                               QJsonObject{{"id", id}});
        }
    }
    // Comes after the row is stored, so that the check carries its time as latest_updated_at.
    announceCheck(companyId);
    return id;
}

void DevCoreMemoryWorld::enqueueReleased(const Memory& memory) {
    // Memories, drafts and announcements without forced reading stop here, so a caller can pass a
    // changed row without checking its kind first.
    if (memory.type != QLatin1String("announcement") || !memory.forceRead ||
        memory.status != QLatin1String("sent")) {
        return;
    }
    DevAccounts& accounts = DevAccounts::of(backend_);
    for (const DevAccounts::User& user : accounts.users()) {
        if (!accounts.membership(user.id, memory.companyId)) {
            continue;
        }
        if (memory.audienceMode == QLatin1String("selected_users") &&
            !memory.userIds.contains(user.id)) {
            continue;
        }
        // An edit of a released announcement queues nobody again.
        if (queues_[user.id].contains(memory.id) ||
            seen_.contains(std::pair<QString, QString>(user.id, memory.id))) {
            // Both places are asked because markSeen takes an id out of the queue and puts it into
            // seen_. With the queue test alone, an edit would bring an announcement back to
            // someone who has read it.
            continue;
        }
        queues_[user.id].append(memory.id);
        backend_.pushEvent(kMemoryUserChannel + user.id, QStringLiteral("NewCompanyMemory"),
                           QJsonObject{{"id", memory.id}});
        printLine(QStringLiteral("MEMORY %1 queued for %2").arg(memory.id, user.name));
    }
}

// Unlike publish, it fills no queue and pushes no NewCompanyMemory; clients learn of the row
// through the sync check. Being created now places it first in a list sorted newest first.
QString DevCoreMemoryWorld::addListed(const QString& companyId) {
    Memory m;
    m.companyId = companyId;
    m.type = QStringLiteral("announcement");
    m.title = QStringLiteral("Canteen menu for next week");
    m.content = richBody(m.title, QStringLiteral("Mohinga on Monday, noodles on Wednesday."));
    m.status = QStringLiteral("sent");
    m.audienceMode = QStringLiteral("all");
    m.author = {QStringLiteral("104"), QStringLiteral("Hnin Wai Phyo")};
    m.createdAt = QDateTime::currentDateTimeUtc();
    m.updatedAt = m.createdAt;
    m.sentAt = m.createdAt;
    const QString id = add(m).id;
    announceCheck(companyId);
    return id;
}

void seedCoreMemory(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevCoreMemoryWorld& world = DevCoreMemoryWorld::of(backend);

    // The common gate of the company routes. The company is taken from the account and not from
    // the request, and it counts as long as the membership exists. companyId is filled on success
    // alone, so a handler must return a refusal before using it.
    const auto companyOf = [&accounts](const FakeHttpRequest& request,
                                       QString* companyId) -> std::optional<FakeHttpReply> {
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        if (!accounts.membership(user->id, user->currentCompanyId)) {
            return DevAccounts::error(403, QStringLiteral("No current company."));
        }
        *companyId = user->currentCompanyId;
        return std::nullopt;
    };

    // Registered first: the route registered last wins, and "/check" and "/sync" are not ids.
    backend.on("GET", QStringLiteral("/core-company-memories/{id}"),
               [&world, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const DevCoreMemoryWorld::Memory* m =
                       world.find(companyId, request.param(QStringLiteral("id")));
                   if (!m) {
                       return DevAccounts::error(404, QStringLiteral("Core memory not found."));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world.json(*m, devRequestHost(request))}});
               });

    backend.on(
        "GET", QStringLiteral("/core-company-memories/check"),
        [&world, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            bool ok = true;
            // FullyDecoded turns %3A and %2B back into a colon and a plus, which a time with an
            // offset such as +06:30 needs before it is parsed.
            const std::optional<QDateTime> since = DevChatWorld::parseTime(
                request.query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded), &ok);
            return FakeHttpReply::json(
                200, QJsonObject{{"data", world.check(companyId, since.value_or(QDateTime()))}});
        });

    // Every change since the cursor, whatever its status, so a list also learns of an item
    // that left it (a draft sent); `type` narrows. Rows gone are {"id", "is_deleted": true}.
    backend.on("GET", QStringLiteral("/core-company-memories/sync"),
               [&world, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const QUrlQuery& query = request.query;
                   bool ok = true;
                   const std::optional<QDateTime> since = DevChatWorld::parseTime(
                       query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded), &ok);
                   // Without a starting point no list of changes can be made, and reset tells the
                   // client so. An empty data with reset false means instead that nothing has
                   // changed.
                   if (!since || !since->isValid()) {
                       return FakeHttpReply::json(
                           200, QJsonObject{{"data", QJsonArray()}, {"reset", true}});
                   }
                   const QString type = query.queryItemValue(QStringLiteral("type"));
                   QList<DevCoreMemoryWorld::Memory*> rows;
                   for (DevCoreMemoryWorld::Memory* m : world.rowsOf(companyId)) {
                       // Strictly later, as in check, so both routes agree on the same cursor.
                       // rowsOf brings deleted rows along, and type narrows those as well.
                       if (m->updatedAt > *since && (type.isEmpty() || m->type == type)) {
                           rows.append(m);
                       }
                   }
                   // Oldest change first, which leaves the newest updated_at in the last row.
                   std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
                       return a->updatedAt < b->updatedAt;
                   });
                   QJsonArray data;
                   for (const DevCoreMemoryWorld::Memory* m : rows) {
                       if (m->deleted) {
                           data.append(QJsonObject{{"id", m->id},
                                                   {"is_deleted", true},
                                                   {"updated_at", memoryIso(m->updatedAt)}});
                       } else {
                           data.append(world.json(*m, devRequestHost(request)));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", data}, {"reset", false}});
               });

    backend.on(
        "GET", QStringLiteral("/core-company-memories"),
        [&world, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            const QUrlQuery& query = request.query;
            QStringList statuses;
            // Names are decoded too, because a client may send the brackets as status%5B%5D. The
            // key may be repeated: status[]=draft and status[]=sent together list both, and no
            // status leaves the filter off.
            for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
                if (name == QLatin1String("status[]") || name == QLatin1String("status")) {
                    statuses.append(value);
                }
            }
            const QString type = query.queryItemValue(QStringLiteral("type"));
            // toInt gives 0 for a missing or unreadable page, and the lower bound turns that and
            // negative numbers into page 1.
            const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
            QList<DevCoreMemoryWorld::Memory*> rows;
            for (DevCoreMemoryWorld::Memory* m : world.rowsOf(companyId)) {
                if (!m->deleted && (statuses.isEmpty() || statuses.contains(m->status)) &&
                    (type.isEmpty() || m->type == type)) {
                    rows.append(m);
                }
            }
            // Newest first. Rows created at the same moment are ordered by id, as std::sort
            // promises no order among equals and a row could otherwise change pages between
            // requests.
            std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
                return a->createdAt != b->createdAt ? a->createdAt > b->createdAt : a->id < b->id;
            });
            const QString host = devRequestHost(request);
            return FakeHttpReply::json(200, devPage(page, kPageSize, rows.size(), [&](qsizetype i) {
                                           return QJsonValue(world.json(*rows.at(i), host));
                                       }));
        });

    backend.on("DELETE", QStringLiteral("/core-company-memories/{id}"),
               [&world, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   DevCoreMemoryWorld::Memory* m =
                       world.find(companyId, request.param(QStringLiteral("id")));
                   if (!m) {
                       return DevAccounts::error(404, QStringLiteral("Core memory not found."));
                   }
                   // The row stays in the store as a marker: the list and the single lookup pass
                   // over it, while sync reports it as gone. The new updatedAt carries it past the
                   // clients' cursors, so it has to be set before the check is announced.
                   m->deleted = true;
                   m->updatedAt = QDateTime::currentDateTimeUtc();
                   printLine(QStringLiteral("MEMORY %1 deleted").arg(m->id));
                   world.announceCheck(companyId);
                   return FakeHttpReply::json(
                       200, QJsonObject{{"message", "memory_deleted_successfully"}});
               });

    backend.on(
        "GET", QStringLiteral("/my-company-memories/pending-forced"),
        [&world, &accounts](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            // A switch for one request: it is cleared before the 500 goes out, so a client that
            // tries again gets its queue.
            if (world.failNextQueue) {
                world.failNextQueue = false;
                printLine(QStringLiteral("MEMORY forced queue of %1 refused").arg(user->name));
                return DevAccounts::error(500, QStringLiteral("Server error."));
            }
            QJsonArray data;
            const QString host = devRequestHost(request);
            // Goes through the ids in the order they were queued. One that belongs to another
            // company or to a deleted row finds nothing and is left out of the answer, but it
            // stays in the queue.
            for (const QString& id : world.queueOf(user->id)) {
                if (const DevCoreMemoryWorld::Memory* m = world.find(user->currentCompanyId, id)) {
                    data.append(world.json(*m, host));
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", data}});
        });

    backend.on("POST", QStringLiteral("/my-company-memories/{id}/seen"),
               [&world, &accounts](const FakeHttpRequest& request) {
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   const QString id = request.param(QStringLiteral("id"));
                   // The id is not looked up first, so marking an item that was deleted meanwhile
                   // also answers 200 and clears it from the queue.
                   world.markSeen(user->id, id);
                   printLine(QStringLiteral("MEMORY %1 seen by %2").arg(id, user->name));
                   return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
               });

    // Voice notes share one tone, so it is made once and the handler keeps its own copy; pictures
    // depend on the id and are drawn per request.
    const QByteArray wav = memoryWav();
    backend.on("GET", QStringLiteral("/dev-core-memory-files/{id}/{name}"),
               [wav](const FakeHttpRequest& request) {
                   const QString id = request.param(QStringLiteral("id"));
                   if (id.startsWith(QLatin1String("cm-img-"))) {
                       // Skips the seven characters of the prefix: cm-img-15 draws photo 15.
                       // cm-img-rel has no number, so toInt gives 0 and photo 0 is drawn.
                       return FakeHttpReply::bytes(200, memoryPng(id.mid(7).toInt()), "image/png");
                   }
                   if (id.startsWith(QLatin1String("cm-voice-"))) {
                       return FakeHttpReply::bytes(200, wav, "audio/wav");
                   }
                   QByteArray bytes = QByteArray("Stock sheet ").append(id.toUtf8());
                   // Padded with blanks to the size that json states for documents, so a download
                   // ends with the number of bytes the client was told.
                   return FakeHttpReply::bytes(200, bytes.leftJustified(48213, ' '),
                                               "application/pdf");
               });

    // The check whispered on the user's own channel, answered there.
    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &backend,
        [&backend, &accounts, &world](const QString& channel, const QString& event,
                                      const QJsonValue& raw) {
            // Whispers for other purposes come through the same signal and are passed over. What
            // follows the prefix is the user id: private-App.Models.User.104 gives 104.
            if (event != kMemoryCheckEvent || !channel.startsWith(kMemoryUserChannel)) {
                return;
            }
            DevAccounts::User* user = accounts.user(channel.mid(kMemoryUserChannel.size()));
            if (!user || !accounts.membership(user->id, user->currentCompanyId)) {
                return;
            }
            QJsonObject data = raw.toObject();
            // The data may arrive as an object or as a string holding JSON; the second form is
            // parsed here. Text that is not JSON gives an empty object and so no since.
            if (raw.isString()) {
                data = QJsonDocument::fromJson(raw.toString().toUtf8()).object();
            }
            bool ok = true;
            const std::optional<QDateTime> since =
                DevChatWorld::parseTime(data.value(QLatin1String("since")).toString(), &ok);
            backend.pushEvent(channel, event,
                              world.check(user->currentCompanyId, since.value_or(QDateTime())));
        });

    // Publishes an announcement as another member into every member's forced-read queue and
    // tells them (answered only over loopback):
    //   curl -s -X POST localhost:8080/debug/core-memories -d '{"forced":true,"long":true}'
    //   curl -s -X POST localhost:8080/debug/core-memories -d '{"fail_next":true}'
    // "listed" adds a plain announcement first in the list (pages asked for before and after it
    // overlap by one); "fail_next_list" makes the next GET "/announcements" answer 500:
    //   curl -s -X POST localhost:8080/debug/core-memories -d '{"listed":true}'
    //   curl -s -X POST localhost:8080/debug/core-memories -d '{"fail_next_list":true}'
    // `company_id` defaults to "1". GET lists each member's queue and what was marked seen.
    backend.on(
        "POST", QStringLiteral("/debug/core-memories"), [&world](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            // The failure switches are looked at first and return at once, so a body with
            // fail_next publishes nothing, whatever else it holds.
            if (body.value(QLatin1String("fail_next")).toBool()) {
                world.failNextQueue = true;
                return FakeHttpReply::json(200, QJsonObject{{"fail_next", true}});
            }
            if (body.value(QLatin1String("fail_next_list")).toBool()) {
                world.failNextList = true;
                return FakeHttpReply::json(200, QJsonObject{{"fail_next_list", true}});
            }
            QString companyId = body.value(QLatin1String("company_id")).toString();
            // A company_id sent as a JSON number reads as empty too and falls to company 1; the
            // string "2" is needed to reach company 2.
            if (companyId.isEmpty()) {
                companyId = QStringLiteral("1");
            }
            if (body.value(QLatin1String("listed")).toBool()) {
                const QString id = world.addListed(companyId);
                printLine(QStringLiteral("MEMORY announcement %1 listed first").arg(id));
                return FakeHttpReply::json(200, QJsonObject{{"id", id}, {"listed", true}});
            }
            // Missing flags read as false, so an empty body publishes a short announcement without
            // forced reading.
            const bool forced = body.value(QLatin1String("forced")).toBool();
            const bool longBody = body.value(QLatin1String("long")).toBool();
            const QString id = world.publish(companyId, forced, longBody);
            printLine(QStringLiteral("MEMORY announcement %1 published (%2, %3)")
                          .arg(id, forced ? QStringLiteral("forced") : QStringLiteral("normal"),
                               longBody ? QStringLiteral("long") : QStringLiteral("short")));
            return FakeHttpReply::json(200, QJsonObject{{"id", id}, {"forced", forced}});
        });
    backend.on("GET", QStringLiteral("/debug/core-memories"),
               [&world](const FakeHttpRequest& request) {
                   if (!request.peerAddress.isLoopback()) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
                   }
                   return FakeHttpReply::json(200, world.debugJson());
               });
}

// Gives a copy and adds no entry for an unknown user, who simply has an empty queue.
QStringList DevCoreMemoryWorld::queueOf(const QString& userId) const {
    return queues_.value(userId);
}

// Moves an id from waiting to read. The record in seen_ is what stops enqueueReleased from
// queueing it again after an edit, and it is made even for an id that was not waiting.
void DevCoreMemoryWorld::markSeen(const QString& userId, const QString& memoryId) {
    queues_[userId].removeAll(memoryId);
    seen_.append({userId, memoryId});
}

// Queues are keyed by user id, and a user whose queue has been emptied still appears with an empty
// list. The seen pairs come in the order they were marked.
QJsonObject DevCoreMemoryWorld::debugJson() const {
    QJsonObject queues;
    for (auto it = queues_.cbegin(); it != queues_.cend(); ++it) {
        queues.insert(it.key(), QJsonArray::fromStringList(it.value()));
    }
    QJsonArray seen;
    for (const auto& [user, memory] : seen_) {
        seen.append(QJsonObject{{"user_id", user}, {"memory_id", memory}});
    }
    return QJsonObject{{"queues", queues}, {"seen", seen}};
}
