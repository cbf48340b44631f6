/*
 * Builds the JSON the archive tests feed to the fake backend and puts it behind the routes the
 * archive calls. The rows go into pages, the pages are served by number, and the ids that end up
 * in the provider's state can be read back to compare with what was served.
 */
#include "archive_fixture.h"

#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"

#include <QCoreApplication>
#include <QTest>

QJsonObject archivedRow(const QString& id, const QString& name, int day, const QString& creatorId) {
    QJsonObject row{{"id", id},
                    {"slug", QStringLiteral("slug-") + id},
                    {"name", name},
                    {"creator_id", creatorId},
                    {"is_archived", true},
                    {"created_at", "2026-01-01T09:00:00.000000Z"},
                    {"updated_at", "2026-02-14T09:00:00.000000Z"}};
    if (day > 0) {
        // `day` fills a single digit: 2 gives "2026-03-02T10:30:00.000000Z". Values from 1 to 9
        // make a valid date.
        row.insert("archived_at", QStringLiteral("2026-03-0%1T10:30:00.000000Z").arg(day));
        row.insert("archived_by", QJsonObject{{"id", "u9"}, {"name", "Min"}});
    }
    return row;
}

QJsonObject archivedPage(const QJsonArray& rows, int currentPage, int lastPage) {
    // The total counts 30 rows for each page before the last, plus `rows`: three pages with two
    // rows on the last give 62.
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", currentPage},
                                            {"last_page", lastPage},
                                            {"per_page", 30},
                                            {"total", 30 * (lastPage - 1) + rows.size()}}}};
}

QJsonArray archivedRange(int first, int last) {
    QJsonArray rows;
    for (int i = first; i <= last; ++i) {
        rows.append(
            archivedRow(QStringLiteral("a%1").arg(i), QStringLiteral("Archived %1").arg(i)));
    }
    return rows;
}

void ArchiveTest::serveArchived(const QList<QJsonObject>& pages) {
    // The pages are captured by value, because the handler answers long after this call has
    // returned.
    h.backend.on("GET", "/conversation/archived", [pages](const FakeHttpRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        // A request without a page number reads as 0 and gets an empty page with status 200, as
        // does a number past the end.
        if (page < 1 || page > pages.size()) {
            return FakeHttpReply::json(200, archivedPage({}, page, int(pages.size())));
        }
        return FakeHttpReply::json(200, pages.at(page - 1));
    });
}

void ArchiveTest::serveNoMessages() {
    h.backend.onJson("GET", "/message/list", 200, chatListReply(QJsonArray()));
}

QStringList ArchiveTest::archivedIds() {
    QStringList ids;
    for (const Conversation& row :
         container->read(archivedConversationsProvider).state().conversations) {
        ids << row.id;
    }
    return ids;
}

void ArchiveTest::afterFrames() {
    // A zero-delay call may queue another one; the further rounds give that its turn too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(0);
    }
}
