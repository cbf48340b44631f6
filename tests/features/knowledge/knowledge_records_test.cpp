/*
 * Checks how knowledge entries, tags and pages are read from server JSON, and what the entry and
 * tag datasources send and report. The record tests need no backend: JSON goes through fromJson or
 * readPage and the result is compared with expected values. The remote tests run tasks against the
 * fixture's fake backend, setting up replies first, and then look at the recorded request or at
 * the message of the failed result. Where a test walks a table, SCOPED_TRACE names the row that
 * failed.
 */
#include "knowledge_test_support.h"

#include "dev_log_capture.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include "features/knowledge/data/models/knowledge_model.h"
#include "features/knowledge/data/models/knowledge_tag_model.h"

#include <functional>

namespace {

// A fixture whose top level is not an object turns into an empty object here without an error, so
// a wrong file shows up as default values in the caller's expectations.
QJsonObject knowledgeFixture(const QString& name) {
    return jsonFixture(testEnvPath("KNOWLEDGE_FIXTURES_DIR"), name).toObject();
}

// Expected creation time of the two sparse entries and of the second tag. QDateTime compares
// instants, so it makes no difference that this value is local time while the full entry's date is
// given in UTC.
const QDateTime kEpoch = QDateTime::fromMSecsSinceEpoch(0).toLocalTime();

} // namespace

TEST(KnowledgeRecordsTest, ReadsEntriesAsTheServerWritesThem) {
    struct Case {
        const char* fixture;
        QString id;
        // Optional so that the table can tell an absent title from an empty one; content and
        // authorName have no such state and are expected as empty strings.
        std::optional<QString> title;
        QString content;
        KnowledgeChannel channel;
        KnowledgeStatus status;
        bool isMine;
        QString authorName;
        QDateTime createdAt;
    };
    // The bare row pins the defaults: empty id, no title, private channel, draft, not mine. The
    // preview row expects the same defaults beside its own id and content, so falling back for one
    // field must not disturb the others.
    const Case cases[] = {
        {"entry_full.json", "42", QStringLiteral("Onboarding"),
         QStringLiteral("[{\"insert\":\"Welcome\\n\"}]"), KnowledgeChannel::publicChannel,
         KnowledgeStatus::published, true, "Aye Aye",
         QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)},
        {"entry_bare.json", "", std::nullopt, "", KnowledgeChannel::privateChannel,
         KnowledgeStatus::draft, false, "", kEpoch},
        {"entry_preview_only.json", "k9", std::nullopt, "Only the preview",
         KnowledgeChannel::privateChannel, KnowledgeStatus::draft, false, "", kEpoch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const KnowledgeModel model = KnowledgeModel::fromJson(knowledgeFixture(c.fixture));
        // Going through the model and then the entity means that a field lost in either conversion
        // fails the expectations below.
        const Knowledge entry = model.toEntity();
        EXPECT_EQ(entry.id, c.id);
        EXPECT_EQ(entry.title, c.title);
        EXPECT_EQ(entry.content, c.content);
        EXPECT_EQ(entry.channel, c.channel);
        EXPECT_EQ(entry.status, c.status);
        EXPECT_EQ(entry.isMine, c.isMine);
        EXPECT_EQ(entry.authorName, c.authorName);
        EXPECT_EQ(entry.createdAt, c.createdAt);
    }
}

TEST(KnowledgeRecordsTest, TurnsReplyAttachmentsIntoCompletedUploadsAndTagsIntoRecords) {
    const KnowledgeModel model = KnowledgeModel::fromJson(knowledgeFixture("entry_full.json"));
    EXPECT_EQ(model.authorId, "5");
    EXPECT_EQ(model.authorProfile, "https://files.example/p.png");
    const Knowledge entry = model.toEntity();
    // Has to be an ASSERT, because the loop below reads at(0) to at(2) and would run past the end
    // of a shorter list.
    ASSERT_EQ(entry.attachments.size(), 3) << "the row that is no object is skipped";
    struct Expected {
        QString id;
        FileType type;
        QString mime;
        QString address;
    };
    // The a3 row keeps type and MIME type apart: the entity stays audio although its MIME type is
    // application/pdf. The a2 row shows that a relative address is kept as it came, without a host
    // being added.
    const Expected expected[] = {
        {"a1", FileType::image, "image/png", "https://files.example/a1.PNG"},
        {"a2", FileType::video, "video/mp4", "/storage/clip.mp4"},
        {"a3", FileType::audio, "application/pdf", "https://files.example/voice.pdf"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].id.toStdString());
        const UploadedFile& file = entry.attachments.at(i);
        EXPECT_EQ(file.id, expected[i].id);
        EXPECT_EQ(file.type, expected[i].type);
        EXPECT_EQ(file.mimeType, expected[i].mime);
        // A file from a reply has no local copy, so filePath carries the same server address as
        // uploadUrl. Code that opens filePath must therefore not assume a path on disk.
        EXPECT_EQ(file.filePath, expected[i].address);
        EXPECT_EQ(file.uploadUrl, expected[i].address);
        EXPECT_EQ(file.uploadStatus, UploadStatus::completed);
        EXPECT_EQ(file.uploadProgress, 1.0);
    }
    EXPECT_EQ(entry.attachments.first().fileSize, 1536);
    EXPECT_EQ(knowledgeIds({}), QStringList());
    // The two filters split the list without overlap: a1 is the one image, while the video a2 and
    // the audio a3 both count as files, 1 + 2 = 3.
    ASSERT_EQ(entry.imageAttachments().size(), 1);
    EXPECT_EQ(entry.fileAttachments().size(), 2);

    ASSERT_EQ(entry.tags.size(), 2);
    EXPECT_EQ(entry.tags.at(0).id, "7");
    EXPECT_EQ(entry.tags.at(0).creatorName, "Aye") << "creator.name wins over created_by";
    EXPECT_EQ(entry.tags.at(1).creatorName, "Mya");
    EXPECT_EQ(entry.tags.at(1).createdAt, kEpoch);
}

TEST(KnowledgeRecordsTest, APageCarriesItsDraftCountAndNextPage) {
    struct Case {
        const char* name;
        QJsonObject body;
        int drafts;
        bool hasMore;
        int rows;
    };
    // There are two ways to learn that more pages follow. Page 1 of 3 gives true and page 1 of 1
    // gives false by comparing numbers; the last row has no last_page, so next_page_url alone must
    // give true. A missing draft count reads as 0.
    const Case cases[] = {
        {"draft count 3.0, page 1 of 3", knowledgeFixture("page_with_drafts.json"), 3, true, 2},
        {"no count, last page",
         QJsonObject{{"data", QJsonArray{}},
                     {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}},
         0, false, 0},
        {"the server's next flag",
         QJsonObject{{"data", QJsonArray{}},
                     {"meta", QJsonObject{{"current_page", 2}, {"next_page_url", "x"}}}},
         0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // readPage is static and takes the decoded body plus a page number, so paging can be
        // checked without a request.
        const KnowledgePage page = KnowledgeRemoteDatasource::readPage(c.body, 1);
        EXPECT_EQ(page.draftCount, c.drafts);
        EXPECT_EQ(page.hasMore(), c.hasMore);
        EXPECT_EQ(page.items.size(), c.rows);
    }
}

TEST(KnowledgeRecordsTest, TheRequestHasExactlyItsSixKeys) {
    const CreateKnowledgeRequest request{.channel = KnowledgeChannel::publicChannel,
                                         .status = KnowledgeStatus::published,
                                         .title = "T",
                                         .content = "[]",
                                         .uploadIds = {"u1", "u2"},
                                         .tagIds = {}};
    // QJsonObject equality covers the whole key set, so an extra key fails as surely as a missing
    // one, and the empty tag list must still be sent as []. The parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(request.toJson(), (QJsonObject{{"channel", "public"},
                                             {"status", "published"},
                                             {"title", "T"},
                                             {"content", "[]"},
                                             {"upload_ids", QJsonArray{"u1", "u2"}},
                                             {"tag_ids", QJsonArray{}}}));
}

// Adds the datasources on top of the base fixture. They share its one service, so requests from
// either end up in the same h.backend.
class KnowledgeRemoteTest : public KnowledgeFixture {
protected:
    void SetUp() override {
        // Must run first, since the lines below dereference h.service.
        KnowledgeFixture::SetUp();
        remote = std::make_shared<KnowledgeRemoteDatasource>(*h.service);
        tagRemote = std::make_shared<KnowledgeTagRemoteDatasource>(*h.service);
        tagRepository = std::make_shared<KnowledgeTagRepositoryImpl>(tagRemote);
    }
    std::shared_ptr<KnowledgeRemoteDatasource> remote;
    std::shared_ptr<KnowledgeTagRemoteDatasource> tagRemote;
    // Wraps tagRemote, so a call through it covers the repository and the datasource together.
    std::shared_ptr<KnowledgeTagRepositoryImpl> tagRepository;
};

TEST_F(KnowledgeRemoteTest, SendsEachCallAsTheServerExpects) {
    h.backend.onJson("POST", "/core-company-knowledges", 201,
                     QJsonObject{{"data", knowledgeRow("n1", "draft")}});
    // Echoes the id from the path, so one route serves an update of any entry.
    h.backend.on("POST", "/core-company-knowledges/{id}", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, QJsonObject{{"data", knowledgeRow(request.param("id"))}});
    });
    h.backend.on("DELETE", "/core-company-knowledges/{id}",
                 [](const FakeHttpRequest&) { return FakeHttpReply::json(204, QJsonValue()); });
    h.backend.onJson("POST", "/core-company-knowledge-tags", 201,
                     QJsonObject{{"data", knowledgeTagRow("t9", "New")}});
    const CreateKnowledgeRequest body{.title = "T", .content = "[]"};
    struct Case {
        const char* name;
        // Stored as a function so that the request goes out only when the loop calls it, after the
        // request count has been taken.
        std::function<void()> call;
        QByteArray method;
        QString rawPath;
        QString query;
    };
    // Values left empty are dropped from the query instead of being sent blank: an empty search
    // with no status leaves just page=1, and pagination=0 goes out without page or per_page. An id
    // is percent-encoded into the path, "k 1" becoming k%201.
    const Case cases[] = {
        {"page 2 untrimmed search and status",
         [&] { runTask(remote->getKnowledges(2, QStringLiteral(" hr "), KnowledgeStatus::draft)); },
         "GET", "/core-company-knowledges", "page=2&search=%20hr%20&status=draft"},
        {"empty search, no status", [&] { runTask(remote->getKnowledges(1, QString(), {})); },
         "GET", "/core-company-knowledges", "page=1"},
        {"update is a POST", [&] { runTask(remote->updateKnowledge("k 1", body)); }, "POST",
         "/core-company-knowledges/k%201", ""},
        {"delete answered 204",
         [&] { ASSERT_TRUE(runTask(remote->deleteKnowledge("k1"))->isSuccess()); }, "DELETE",
         "/core-company-knowledges/k1", ""},
        {"tags of one page",
         [&] {
             // The tag name is trimmed on its way out, "  ops " becoming ops, whereas the entry
             // search above keeps its spaces as %20hr%20.
             runTask(tagRepository->getTags({.name = "  ops ", .onlyOwnTag = false, .page = 2}));
         },
         "GET", "/core-company-knowledge-tags",
         "name=ops&only_own_tag=1&page=2&pagination=1&per_page=30"},
        {"all tags: no page", [&] { runTask(tagRepository->getTags({.paginate = false})); }, "GET",
         "/core-company-knowledge-tags", "only_own_tag=1&pagination=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = h.backend.requests().size();
        c.call();
        // Exactly one new request per call; this also rules out that last() below returns the
        // request of an earlier row.
        ASSERT_EQ(h.backend.requests().size(), before + 1);
        const FakeHttpRequest& sent = h.backend.requests().last();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.rawPath, c.rawPath);
        // Parameter order does not matter to this test. The pairs are sorted by key, which is why
        // the expected queries are written alphabetically, and they stay fully encoded so that %20
        // remains visible.
        QUrlQuery sorted;
        QList<QPair<QString, QString>> items = sent.query.queryItems(QUrl::FullyEncoded);
        std::sort(items.begin(), items.end());
        sorted.setQueryItems(items);
        EXPECT_EQ(sorted.toString(QUrl::FullyEncoded), c.query);
    }
    const std::optional<Result<KnowledgeTag>> created = runTask(tagRemote->createTag("New"));
    ASSERT_TRUE(created && created->isSuccess());
    EXPECT_EQ(created->success()->data.id, "t9");
    // Tag creation is sent as a multipart form with a single part, unlike the JSON body of an
    // entry.
    const FakeHttpRequest& form = h.backend.requests().last();
    ASSERT_EQ(form.multipartParts().size(), 1);
    EXPECT_EQ(form.multipartParts().first().name, "name");
}

// These replies have 2xx statuses, so the HTTP stack raises no error and the datasource itself has
// to refuse them: a 202 for a fetch or a delete, a string where the entry should be, a tag with an
// empty id. Each operation then answers with its own fixed text.
TEST_F(KnowledgeRemoteTest, TurnsRefusalsIntoTheirFixedTexts) {
    h.backend.onJson("GET", "/core-company-knowledges/{id}", 202, QJsonObject{});
    h.backend.onJson("POST", "/core-company-knowledges", 200, QJsonObject{{"data", "x"}});
    h.backend.onJson("DELETE", "/core-company-knowledges/{id}", 202, QJsonObject{});
    h.backend.onJson("POST", "/core-company-knowledge-tags", 200,
                     QJsonObject{{"data", QJsonObject{{"id", ""}, {"name", "x"}}}});
    h.backend.onJson("POST", "/core-company-knowledge-tags/{id}", 200,
                     QJsonObject{{"id", ""}, {"name", "x"}});
    // The list request has no route of its own in this test; the base fixture is told to fail page
    // 1.
    failPages.insert(1);
    // Generic because the calls return different Result types. An empty optional or a success
    // gives "ok", so an unexpected outcome shows as a text mismatch and not as a null dereference.
    const auto messageOf = [](const auto& result) {
        return result && result->failure() ? result->failure()->message : QStringLiteral("ok");
    };
    EXPECT_EQ(messageOf(runTask(remote->getKnowledges(1, {}, {}))), "Failed to fetch knowledges");
    EXPECT_EQ(messageOf(runTask(remote->getKnowledge("k1"))), "Failed to fetch knowledge");
    EXPECT_EQ(messageOf(runTask(remote->createKnowledge({}))), "Failed to create knowledge");
    EXPECT_EQ(messageOf(runTask(remote->deleteKnowledge("k1"))), "Failed to delete knowledge");
    EXPECT_EQ(messageOf(runTask(tagRemote->createTag("x"))), "Failed to create tag");
    EXPECT_EQ(messageOf(runTask(tagRemote->updateTag("t1", "x"))), "Failed to update tag");
}

TEST_F(KnowledgeRemoteTest, AThrownErrorIsTheHandlersMessageAndLogged) {
    // A 4xx fails inside the HTTP stack; its message comes from ExceptionHandler.
    h.backend.onJson("GET", "/core-company-knowledges/{id}", 404,
                     QJsonObject{{"message", "knowledge_not_found"}});
    // Has to exist before the call, or the line logged during it would be missed.
    DevLogCapture log;
    const std::optional<Result<Knowledge>> result = runTask(remote->getKnowledge("k1"));
    ASSERT_TRUE(result && result->failure());
    const QString message = result->failure()->message;
    EXPECT_NE(message, "Failed to fetch knowledge");
    // contains() on a string list matches a whole line, so the prefix and the message must both be
    // exact. The user's message and the logged one are thereby the same text.
    EXPECT_TRUE(log.lines.contains("KnowledgeRemoteDatasource: Fetch knowledge error: " + message))
        << log.lines.join("\n").toStdString();
}
