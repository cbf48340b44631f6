/*
 * Fills the shared core-memory world with sample announcements, then registers the route that
 * lists them. The samples take their variety from the row index, so the mix of states, audiences,
 * tags and files is the same on every start, while the times are relative to now. The list handler
 * reads the world afresh on each request, filters and sorts pointers to its rows, and turns them
 * into JSON through the paging helper.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_core_memory_world.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

// The announcement list of the announcement page: GET "/announcements" by `status` (none,
// "scheduled" or "sent"), ten a page, newest first, over the core-memory world; Shwe Pyi holds
// 36 seeded announcements besides what the editor writes.
namespace {

// Used only when the request has no per_page parameter.
constexpr int kAnnouncementPerPage = 10;

// The seeding loop below uses the number 12 directly for this table, so adding or removing a title
// means changing it there too.
const char* const kAnnouncementTopics[] = {
    "Office closed for Thingyan",    "New safety shoes for the warehouse",
    "Quarterly sales meeting",       "Payroll date moves to the 25th",
    "Launch of the Mandalay branch", "Fire drill on Friday",
    "Updated leave policy",          "Customer visit from Yangon Steel",
    "Internet outage on Sunday",     "Welcome our new accountants",
    "Stock count weekend",           "Company trip to Ngapali",
};

// A heading and a paragraph whose words ("kyaukpyu" among them) appear only in the body.
QString announcementBody(int index) {
    // The body is a list of insert operations. The line break is an operation of its own, so bold
    // applies to the heading text alone. The port text goes to indexes 1, 7, 13, 19, 25 and 31.
    const QJsonArray ops{
        QJsonObject{{"insert", QStringLiteral("Notice %1").arg(index + 1)},
                    {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", QStringLiteral("\n")}},
        QJsonObject{{"insert", index % 6 == 1
                                   ? QStringLiteral("The Kyaukpyu port shipment arrives next "
                                                    "week; the branch leads plan the trucks.\n")
                                   : QStringLiteral("Please read this notice and tell your "
                                                    "team before the end of the week.\n")}},
    };
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Adds its 36 rows on each call without looking for earlier ones, so it should run once per world.
void seedAnnouncementRows(DevCoreMemoryWorld& world) {
    const QList<DevCoreMemoryWorld::Author> authors{
        {QStringLiteral("1"), QStringLiteral("Aung Min Thu")},
        {QStringLiteral("104"), QStringLiteral("Hnin Wai Phyo")},
        {QStringLiteral("101"), QStringLiteral("Kyaw Zin Htet")},
    };
    // Rows are 26 hours apart, so the last one, index 35, lies 910 hours or almost 38 days after
    // this base. Starting 40 days back keeps every creation time in the past.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-40);
    for (int i = 0; i < 36; ++i) {
        DevCoreMemoryWorld::Memory m;
        m.companyId = QStringLiteral("1");
        m.type = QStringLiteral("announcement");
        // Later rounds through the titles get a number: index 12 is the first title with " (2)",
        // index 24 the same with " (3)".
        m.title = QString::fromLatin1(kAnnouncementTopics[i % 12]) +
                  (i >= 12 ? QStringLiteral(" (%1)").arg(i / 12 + 1) : QString());
        m.content = announcementBody(i);
        m.author = authors.at(i % authors.size());
        m.createdAt = base.addSecs(qint64(i) * 3600 * 26);
        // Indexes 2, 7, 12 and so on count as edited an hour and a half after they were written;
        // for the others both times are equal.
        m.updatedAt = i % 5 == 2 ? m.createdAt.addSecs(5400) : m.createdAt;
        // Every seventh waits for its release time; the rest went out when written.
        if (i % 7 == 3) {
            m.status = QStringLiteral("scheduled");
            // The release lies two to six days ahead: index 3 gives 2 + 3 = 5 days, index 10 gives
            // 2.
            m.scheduledAt = QDateTime::currentDateTimeUtc().addDays(2 + i % 5);
        } else {
            m.status = QStringLiteral("sent");
            m.sentAt = m.createdAt;
        }
        m.forceRead = i % 4 == 0;
        if (i % 3 == 1) {
            m.audienceMode = QStringLiteral("selected_departments");
            // One department, or two of which Operations is no longer active.
            m.departmentIds = i % 2 == 0 ? QStringList{QStringLiteral("d2")}
                                         : QStringList{QStringLiteral("d2"), QStringLiteral("d3")};
        } else {
            m.audienceMode = QStringLiteral("all");
        }
        if (i % 3 == 0) {
            // Index 6 gets tag 907 and, from (6 + 5) % 12 = 11, also 912. The second tag is five
            // places further round the twelve, so it never equals the first.
            m.tagIds = {QString::number(901 + i % 12)};
            if (i % 6 == 0) {
                m.tagIds.append(QString::number(901 + (i + 5) % 12));
            }
        }
        if (i % 8 == 5) {
            // The file number matches the heading in the body: index 5 has "notice-6.pdf" and
            // "Notice 6".
            m.attachments.append({QStringLiteral("an-file-%1").arg(i), QStringLiteral("file"),
                                  QStringLiteral("notice-%1.pdf").arg(i + 1)});
        }
        world.add(m);
    }
}

} // namespace

void seedAnnouncement(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevCoreMemoryWorld& world = DevCoreMemoryWorld::of(backend);
    seedAnnouncementRows(world);

    backend.on(
        "GET", QStringLiteral("/announcements"),
        [&world, &accounts](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            // A one-time failure: the flag is cleared before the reply, so the next attempt works.
            // It is tested after the sign-in check, so a request without a user does not use it
            // up.
            if (world.failNextList) {
                world.failNextList = false;
                printLine(QStringLiteral("MEMORY announcement list of %1 refused").arg(user->name));
                return DevAccounts::error(500, QStringLiteral("Server error."));
            }
            const QUrlQuery& query = request.query;
            const QString status = query.queryItemValue(QStringLiteral("status"));
            // toInt gives 0 for missing or non-numeric text, so such a page, like a negative one,
            // becomes 1. An unreadable per_page also becomes 1, not the default of ten.
            const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
            const int perPage = query.hasQueryItem(QStringLiteral("per_page"))
                                    ? std::max(1, query.queryItemValue("per_page").toInt())
                                    : kAnnouncementPerPage;
            QList<DevCoreMemoryWorld::Memory*> rows;
            for (DevCoreMemoryWorld::Memory* m : world.rowsOf(user->currentCompanyId)) {
                if (m->deleted || m->type != QLatin1String("announcement")) {
                    continue;
                }
                // A schedule written by the editor waits as a draft with a time.
                const bool waiting =
                    m->status == QLatin1String("scheduled") ||
                    (m->status == QLatin1String("draft") && m->scheduledAt.isValid());
                // A draft without a time is left out whatever the filter, even when no status is
                // asked for.
                if (m->status == QLatin1String("draft") && !waiting) {
                    continue;
                }
                // A status other than these two matches neither test, so it lists the same rows as
                // no status at all.
                if ((status == QLatin1String("scheduled") && !waiting) ||
                    (status == QLatin1String("sent") && m->status != QLatin1String("sent"))) {
                    continue;
                }
                rows.append(m);
            }
            // Equal creation times are decided by id, which keeps the order fixed between
            // requests; otherwise a row could show up on two pages or on none.
            std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
                return a->createdAt != b->createdAt ? a->createdAt > b->createdAt : a->id > b->id;
            });
            const QString host = devRequestHost(request);
            return FakeHttpReply::json(200, devPage(page, perPage, rows.size(), [&](qsizetype i) {
                                           QJsonObject row = world.json(*rows.at(i), host);
                                           // Only drafts with a time get this far, and the app
                                           // sees them as scheduled. The change is made to the
                                           // reply's row; the stored status remains "draft".
                                           if (rows.at(i)->status == QLatin1String("draft")) {
                                               row.insert(QStringLiteral("status"),
                                                          QStringLiteral("scheduled"));
                                           }
                                           return QJsonValue(row);
                                       }));
        });
}
