#include "notes_test_support.h"

#include "dev_log_capture.h"
#include "features/tag/data/datasources/tag_remote_datasource.h"

#include <QTimeZone>

#include <functional>

namespace {

QJsonObject noteReply(const QJsonObject& row) {
    return QJsonObject{{"data", row}};
}

} // namespace

class NoteRemoteTest : public NotesFixture {
protected:
    void SetUp() override {
        NotesFixture::SetUp();
        tags = std::make_shared<TagRemoteDatasource>(*h.service);
        h.backend.onJson("GET", "/notes", 200, notePage(QJsonArray{noteRow("a", 1)}, 1, 1));
        h.backend.onJson("GET", "/notes/check", 200, QJsonObject{{"need_to_sync", false}});
        h.backend.onJson("GET", "/notes/sync", 200, QJsonObject{{"data", QJsonArray()}});
        h.backend.onJson("POST", "/notes", 201, noteReply(noteRow("new", 1)));
        h.backend.onJson("GET", "/note-tags", 200, QJsonObject{{"data", QJsonArray()}});
        h.backend.onJson("POST", "/note-tags", 200, QJsonObject{{"data", QJsonObject{{"id", 1}}}});
    }

    std::shared_ptr<TagRemoteDatasource> tags;
};

TEST_F(NoteRemoteTest, SendsEachCallAsTheServerExpects) {
    struct Case {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QString rawPath;
        QString query;
        QJsonValue body;
    };
    const QDateTime tenInYangon(QDate(2026, 3, 2), QTime(10, 0),
                                QTimeZone(QByteArrayLiteral("UTC+06:30")));
    const QJsonValue noBody(QJsonValue::Undefined);
    const Case cases[] = {
        {"page 2 without filters", [&] { runTask(remote->getNotes(2, QString(), {})); }, "GET",
         "/notes", "page=2&per_page=30", noBody},
        {"search and two tags",
         [&] {
             runTask(remote->getNotes(1, QStringLiteral("milk"), {"a", "b"}));
         },
         "GET", "/notes", "page=1&per_page=30&search=milk&tags[]=a&tags[]=b", noBody},
        {"an empty title goes as null",
         [&] { runTask(remote->createNote(QStringLiteral("[]"), {}, QString())); }, "POST",
         "/notes", "",
         QJsonObject{{"title", QJsonValue()}, {"context", "[]"}, {"tag_ids", QJsonArray()}}},
        {"update keeps the tag ids",
         [&] { runTask(remote->updateNote(QStringLiteral("[]"), "7", {"t1"}, "T")); }, "POST",
         "/notes/7", "",
         QJsonObject{{"title", "T"}, {"context", "[]"}, {"tag_ids", QJsonArray{"t1"}}}},
        {"set a PIN without a current one",
         [&] { runTask(remote->setNotePassword(std::nullopt, "7", QStringLiteral("123456"))); },
         "POST", "/notes/7/password", "", QJsonObject{{"password", "123456"}}},
        {"change a PIN",
         [&] {
             runTask(
                 remote->setNotePassword(QStringLiteral("111111"), "7", QStringLiteral("222222")));
         },
         "POST", "/notes/7/password", "",
         QJsonObject{{"password", "222222"}, {"current_password", "111111"}}},
        {"remove a PIN",
         [&] { runTask(remote->removeNotePassword(QStringLiteral("111111"), "7")); }, "POST",
         "/notes/7/password/remove", "", QJsonObject{{"current_password", "111111"}}},
        {"unlock", [&] { runTask(remote->unlockNote("7", QStringLiteral("123456"))); }, "POST",
         "/notes/7/unlock", "", QJsonObject{{"password", "123456"}}},
        {"an id with a slash and a question mark is one segment",
         [&] { runTask(remote->pinNote(QStringLiteral("a/b?c"))); }, "POST", "/notes/a%2Fb%3Fc/pin",
         "", noBody},
        {"delete", [&] { runTask(remote->deleteNote("7")); }, "DELETE", "/notes/7", "", noBody},
        {"check at +06:30 goes out in UTC", [&] { runTask(remote->checkNotes(tenInYangon)); },
         "GET", "/notes/check", "since=2026-03-02T03:30:00.000Z", noBody},
        {"check without a cursor", [&] { runTask(remote->checkNotes(std::nullopt)); }, "GET",
         "/notes/check", "", noBody},
        {"sync sends the cursor as stored",
         [&] { runTask(remote->syncNotes(QStringLiteral("2026-03-02T09:00:00.123456Z"))); }, "GET",
         "/notes/sync", "since=2026-03-02T09:00:00.123456Z", noBody},
        {"tags: empty texts are not sent",
         [&] { runTask(tags->getTags(QString(), QStringLiteral("2025-01-07"), QString())); }, "GET",
         "/note-tags", "end_date=2025-01-07", noBody},
        {"tags: a new name", [&] { runTask(tags->createTag(QStringLiteral("Work"))); }, "POST",
         "/note-tags", "", QJsonObject{{"name", "Work"}}},
        {"tags: a rename", [&] { runTask(tags->updateTag(QStringLiteral("4"), "Home")); }, "POST",
         "/note-tags/4", "", QJsonObject{{"name", "Home"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.backend.clearRequests();
        c.call();
        ASSERT_FALSE(h.backend.requests().isEmpty());
        const FakeHttpRequest request = h.backend.requests().last();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.rawPath, c.rawPath);
        EXPECT_EQ(request.query.toString(QUrl::FullyDecoded), c.query);
        if (c.body.isUndefined()) {
            EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
        } else {
            EXPECT_EQ(request.json(), c.body);
        }
    }
}

TEST_F(NoteRemoteTest, AcceptsOnlyEachCallsStatusesAndShapes) {
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        int status;
        QJsonValue body;
        std::function<std::optional<QString>()> call;
        std::optional<QString> failure;
    };
    const QString generic = QStringLiteral("Something went wrong. Please try again.");
    QJsonObject yes = noteRow("a", 1);
    yes.insert("is_pinned", "yes");
    const auto errorOf = [](auto task) { return runTask(std::move(task))->error(); };
    const Case cases[] = {
        {"delete answered 204", "DELETE", "/notes/7", 204, QJsonValue(),
         [&] { return errorOf(remote->deleteNote("7")); }, std::nullopt},
        {"update answered 201", "POST", "/notes/7", 201, noteReply(noteRow("7", 1)),
         [&] { return errorOf(remote->updateNote("[]", "7", {}, "T")); },
         QStringLiteral("Failed to update note")},
        {"create answered 201", "POST", "/notes", 201, noteReply(noteRow("7", 1)),
         [&] { return errorOf(remote->createNote("[]", {}, "T")); }, std::nullopt},
        {"create answered 202", "POST", "/notes", 202, noteReply(noteRow("7", 1)),
         [&] { return errorOf(remote->createNote("[]", {}, "T")); },
         QStringLiteral("Failed to create note")},
        {"a page with one bad row", "GET", "/notes", 200,
         notePage(QJsonArray{noteRow("a", 1), yes}, 1, 1),
         [&] { return errorOf(remote->getNotes(1, std::nullopt, {})); }, generic},
        {"a page whose data is no list", "GET", "/notes", 200, QJsonObject{{"data", "x"}},
         [&] { return errorOf(remote->getNotes(1, std::nullopt, {})); }, generic},
        {"pin answered without data", "POST", "/notes/7/pin", 200, QJsonObject{},
         [&] { return errorOf(remote->pinNote("7")); }, generic},
        {"a wrong PIN", "POST", "/notes/7/unlock", 422,
         QJsonObject{{"message", "invalid_note_password"}},
         [&] { return errorOf(remote->unlockNote("7", "000000")); },
         QStringLiteral("invalid_note_password")},
        {"sync answered 204", "GET", "/notes/sync", 204, QJsonValue(),
         [&] { return errorOf(remote->syncNotes("x")); }, QStringLiteral("Failed to sync notes")},
        {"tag rename answered 201", "POST", "/note-tags/4", 201, QJsonObject{{"id", 4}},
         [&] { return errorOf(tags->updateTag("4", "x")); },
         QStringLiteral("Failed to update tag")},
        {"tag create without data", "POST", "/note-tags", 201, QJsonObject{{"id", 5}},
         [&] { return errorOf(tags->createTag("x")); }, std::nullopt},
        {"tag list without data", "GET", "/note-tags", 200, QJsonObject{},
         [&] { return errorOf(tags->getTags(std::nullopt, std::nullopt, std::nullopt)); }, generic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.backend.onJson(c.method, c.path, c.status, c.body);
        EXPECT_EQ(c.call(), c.failure);
    }
}

TEST_F(NoteRemoteTest, APageCarriesItsPagingAndNoLineCarriesAPin) {
    QJsonObject page = notePage(noteRows(30), 1, 1);
    page.remove("meta");
    page.insert("links", QJsonObject{{"next", "http://x/notes?page=2"}});
    h.backend.onJson("GET", "/notes", 200, page);
    h.backend.onJson("POST", "/notes/7/unlock", 200, noteReply(noteRow("7", 1)));
    DevLogCapture log;
    const auto result = runTask(remote->getNotes(1, std::nullopt, {}));
    ASSERT_TRUE(result && result->success());
    EXPECT_TRUE(result->success()->data.hasNext());
    EXPECT_EQ(result->success()->data.data.size(), 30);
    EXPECT_TRUE(log.lines.contains("NoteRemoteDatasource: Notes fetched: 30 (page 1/1)"));

    runTask(remote->unlockNote("7", QStringLiteral("864209")));
    h.backend.onJson("POST", "/notes/7/unlock", 422, QJsonObject{{"message", "wrong"}});
    runTask(remote->unlockNote("7", QStringLiteral("864209")));
    EXPECT_TRUE(log.lines.contains("NoteRemoteDatasource: Note unlocked: 7"));
    EXPECT_TRUE(log.lines.filter("864209").isEmpty()) << log.lines.join('\n').toStdString();
}
