/*
 * Runs the storage datasource and repository against a fake HTTP backend and checks both
 * directions: the values read from JSON replies and the requests that go out. A table of cases
 * sets one reply per row, calls the datasource and compares the result. The remaining tests go
 * through the repository, which passes on member searches and turns one member's section list into
 * a series of clear requests. Recorded requests stay in the backend for the length of a test, so
 * checks look at the last one or at the whole list.
 */
#include "dev_log_capture.h"
#include "storage_fixture.h"

#include "core/network/exception_handler.h"
#include "features/storage/data/datasources/storage_management_remote_datasource.h"
#include "features/storage/data/repositories/storage_management_repository_impl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

class StorageDataTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The same datasource serves both levels: the reply table calls it directly, while the
        // search and clear tests reach it through the repository.
        source = std::make_shared<StorageManagementRemoteDatasource>(*h.service);
        repository = std::make_unique<StorageManagementRepositoryImpl>(source);
    }

public:
    // Public because the table's lambdas reach these through a StorageDataTest&. TEST_F bodies
    // belong to a derived class, and C++ refuses protected members accessed through a reference to
    // the base.
    std::shared_ptr<StorageManagementRemoteDatasource> source;
    std::unique_ptr<StorageManagementRepositoryImpl> repository;
};

// Fills in all five types, zeros included, because a reader is expected to return an entry for
// each type even when the reply names none. breakdown(0, 1024, 0, 2048, 0) therefore means images
// and video, with the other three present as 0.
StorageBreakdown breakdown(qint64 documents, qint64 images, qint64 audio, qint64 video,
                           qint64 media) {
    return {{StorageFileType::documents, documents},
            {StorageFileType::images, images},
            {StorageFileType::audio, audio},
            {StorageFileType::video, video},
            {StorageFileType::media, media}};
}

// `user` is any JSON value so that a case can send a non-object, such as the text "nobody".
QJsonObject memberRow(const QJsonValue& user, const QJsonObject& extra = {}) {
    QJsonObject row{{"user", user}, {"role", "Staff"}, {"used_bytes", 10}};
    // Inserting an existing key replaces its value, so `extra` can override the defaults as well
    // as add keys: {"used_bytes", "2000"} takes the place of 10.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row.insert(it.key(), it.value());
    }
    return row;
}

// `total` is a JSON value because totals are sent both as numbers and as text, such as "25".
// `types` uses the server's singular keys, for example "image" and "document", not the enumerator
// names.
QJsonObject section(const char* key, bool clearable, const QJsonValue& total,
                    const QJsonObject& types) {
    return {{"section", key},
            {"clearable", clearable},
            {"total_bytes", total},
            {"by_data_type", types}};
}

} // namespace

// What the server sends and what the readers make of it.
TEST_F(StorageDataTest, RepliesAreReadAsTheServerSendsThem) {
    // One row fakes one route, and its check must call the datasource method that requests exactly
    // that route, member id included. The fixture is passed in as a parameter, so the lambdas need
    // not capture `this`.
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        int status;
        QJsonValue body;
        std::function<void(StorageDataTest&)> check;
    };
    const QString somethingWrong = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    const Case cases[] = {
        {"numbers as text, fractions truncated, unknown keys ignored", "GET", "/storage/overview",
         200,
         QJsonObject{{"data", QJsonObject{{"used_storage_bytes", "5368709120"},
                                          {"total_storage_bytes", 10737418240.0},
                                          {"by_data_type", QJsonObject{{"image", "1024"},
                                                                       {"video", 2048.9},
                                                                       {"sticker", 77}}}}}},
         [](StorageDataTest& t) {
             // Text "5368709120" over 10737418240 gives the fraction 0.5. The quotient needs
             // 64-bit byte counts, as both figures exceed the 32-bit range. 2048.9 becomes 2048
             // rather than rounding up to 2049, and "sticker" adds nothing to any type.
             const StorageOverview o = finish(t.source->fetchOverview()).valueOrThrow();
             EXPECT_EQ(o.usedBytes, 5368709120);
             EXPECT_EQ(o.byDataType, breakdown(0, 1024, 0, 2048, 0));
             EXPECT_DOUBLE_EQ(o.usedFraction(), 0.5);
         }},
        {"an overview without data, bytes not numbers", "GET", "/storage/overview", 200,
         QJsonObject{{"used_storage_bytes", "lots"}, {"by_data_type", QJsonArray{1, 2}}},
         [](StorageDataTest& t) {
             // Malformed content is not a failure here: the text "lots" and an array in place of
             // the type map both come out as zeros, and valueOrThrow still gets a value. A quota
             // of 0 must give a fraction of 0.0 instead of a division by zero.
             const StorageOverview o = finish(t.source->fetchOverview()).valueOrThrow();
             EXPECT_EQ(o, (StorageOverview{0, 0, breakdown(0, 0, 0, 0, 0)}));
             EXPECT_EQ(o.usedFraction(), 0.0) << "no quota";
         }},
        {"204 on a GET", "GET", "/storage/overview", 204, QJsonValue(),
         [](StorageDataTest& t) {
             // A GET needs a body, so a 204 counts as a failure although it is a 2xx status. The
             // status is part of the message.
             EXPECT_EQ(finish(t.source->fetchOverview()).error(),
                       QStringLiteral("Failed to load storage overview (204)"));
         }},
        {"report labels: blank falls through, none drops the row", "GET", "/storage/usage-report",
         200,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"label", "  "}, {"period", "Mar 2026"}},
                                         QJsonObject{{"by_data_type", QJsonObject{{"audio", 5}}}},
                                         QJsonObject{{"label", ""}, {"month", " "}},
                                         QJsonObject{{"day", 17},
                                                     {"by_data_type", QJsonObject{{"media", 9}}}},
                                         "stray"}}},
         [](StorageDataTest& t) {
             // Five entries give two points. The first has a blank label and takes its period; the
             // fourth has only a numeric day, which becomes the text "17". The second is dropped
             // for want of a label although it carries 5 audio bytes, the third has nothing but
             // blanks, and "stray" is not an object.
             const QList<StorageUsagePoint> points =
                 finish(t.source->fetchUsageReport(StorageRange::monthly)).valueOrThrow();
             EXPECT_EQ(points, (QList<StorageUsagePoint>{{"Mar 2026", breakdown(0, 0, 0, 0, 0)},
                                                         {"17", breakdown(0, 0, 0, 0, 9)}}));
             EXPECT_EQ(t.h.backend.requestsTo("/storage/usage-report").last().query.toString(),
                       QStringLiteral("granularity=monthly"));
         }},
        {"the rank falls back to the row's place; a non-map user is empty", "GET",
         "/storage/members", 200,
         QJsonObject{
             {"data",
              QJsonArray{memberRow(QJsonObject{{"id", 7}, {"name", "Hnin Wai"}}, {{"rank", "61"}}),
                         "not a row", memberRow(QJsonObject{{"id", "8"}}, {{"rank", 0}}),
                         memberRow(QJsonObject{}),
                         memberRow("nobody", {{"department", QJsonValue()}}),
                         memberRow(QJsonObject{{"id", 12}, {"profile_url", "https://x/p.png"}},
                                   {{"department", "IT"}, {"used_bytes", "2000"}})}},
             {"meta", QJsonObject{{"current_page", 3}, {"last_page", 4}}},
             {"total_storage_bytes", "1000"},
             {"internal_count", "12"}},
         [](StorageDataTest& t) {
             // Page 3 at 30 rows a page starts after 60 members. The text rank "61" is used as
             // sent; a rank of 0 or a missing one becomes 60 plus the row's place.
             const PaginatedMemberStorage page =
                 finish(t.source->fetchMembers(StorageMemberType::internal, 3, {})).valueOrThrow();
             ASSERT_EQ(page.members.size(), 5);
             QList<qint64> ranks;
             for (const MemberStorageUsage& m : page.members) {
                 ranks.append(m.rank);
             }
             // Places are counted among the rows that are kept: "not a row" takes no number, so
             // the row after it is 62 and not 63.
             EXPECT_EQ(ranks, (QList<qint64>{61, 62, 63, 64, 65}));
             EXPECT_EQ(page.members[0].memberId, QStringLiteral("7"));
             EXPECT_EQ(page.members[0].name, QStringLiteral("Hnin Wai"));
             // Index 3 is the row whose user is the text "nobody". It stays in the list with an
             // empty id and name, since dropping it would shift the ranks after it. Its null
             // department reads as absent.
             EXPECT_EQ(page.members[3].memberId, QString());
             EXPECT_EQ(page.members[3].name, QString());
             EXPECT_EQ(page.members[3].department, std::nullopt);
             const MemberStorageUsage& last = page.members[4];
             EXPECT_EQ(last.profileUrl, QStringLiteral("https://x/p.png"));
             EXPECT_EQ(last.department, QStringLiteral("IT"));
             // The quota comes from the page's total_storage_bytes, not from the row. 2000 used of
             // 1000 would be 2.0, so the fraction is capped at 1.0.
             EXPECT_EQ(last.quotaBytes, 1000);
             EXPECT_DOUBLE_EQ(last.usedFraction(), 1.0) << "above the quota";
             // The reply's meta has no page size, so 30 is the fallback, the same number the
             // member request sends as per_page.
             EXPECT_EQ(page.meta.perPage, 30);
             EXPECT_EQ(page.internalCount, 12);
             // A count that was not sent stays empty, which keeps "unknown" apart from a real 0.
             EXPECT_EQ(page.externalCount, std::nullopt);
         }},
        {"a department that is not text fails the reply", "GET", "/storage/members", 200,
         QJsonObject{{"data", QJsonArray{memberRow(QJsonObject{}, {{"department", 4}})}}},
         [somethingWrong](StorageDataTest& t) {
             // Null is accepted as no department, but the number 4 fails the whole fetch with the
             // general message, so one bad row costs the entire page.
             EXPECT_EQ(finish(t.source->fetchMembers(StorageMemberType::external, 1, {})).error(),
                       somethingWrong);
         }},
        {"sections: unknown and non-map skipped, clearable only when true", "GET",
         "/storage/members/42", 200,
         QJsonObject{{"data", QJsonObject{{"by_attachment_type",
                                           QJsonArray{section("meeting_minutes", true, 5, {}),
                                                      section("calendar", true, 9, {}), 3,
                                                      QJsonObject{{"section", "ai_assistant"},
                                                                  {"clearable", "true"},
                                                                  {"total_bytes", "8"}}}}}}},
         [](StorageDataTest& t) {
             // Of four entries two remain. "calendar" is no known section and 3 is not an object.
             // The text "true" does not make a section clearable, while the text "8" is still read
             // as a total: flags are strict, numbers lenient.
             const QList<ModuleStorageUsage> modules =
                 finish(t.source->fetchMemberSections("42")).valueOrThrow();
             EXPECT_EQ(modules,
                       (QList<ModuleStorageUsage>{
                           {StorageModule::meetingMinute, true, 5, breakdown(0, 0, 0, 0, 0)},
                           {StorageModule::aiAssistant, false, 8, breakdown(0, 0, 0, 0, 0)}}));
         }},
        {"a member's detail", "GET", "/storage/members/42", 200,
         QJsonObject{{"data", QJsonObject{{"user", QJsonObject{{"id", 42}, {"name", "Thiri"}}},
                                          {"used_bytes", 300},
                                          {"by_data_type", QJsonObject{{"document", 300}}}}}},
         [](StorageDataTest& t) {
             // With 0 as the second argument there is no quota, so 300 used bytes still give a
             // fraction of 0.0. The rank stays 0, without the fallback by place that the member
             // list applies.
             const MemberStorageDetail detail =
                 finish(t.source->fetchMemberDetail("42", 0)).valueOrThrow();
             EXPECT_EQ(detail.usage.memberId, QStringLiteral("42"));
             EXPECT_EQ(detail.usage.rank, 0);
             EXPECT_EQ(detail.usage.usedFraction(), 0.0) << "no quota";
             EXPECT_EQ(detail.byDataType, breakdown(300, 0, 0, 0, 0));
         }},
        {"204 on a clear", "POST", "/storage/members/42/clear", 204, QJsonValue(),
         [](StorageDataTest& t) {
             // Adding video, documents and video again sends ["video", "document"]: a repeated
             // type is kept once, at its first position. The member id goes into the path only, as
             // the comparison of the whole body shows. Unlike on a GET, a 204 is a success here.
             StorageClearRequest request{StorageModule::note, {}, "42"};
             request.addType(StorageFileType::video);
             request.addType(StorageFileType::documents);
             request.addType(StorageFileType::video);
             EXPECT_TRUE(finish(t.source->clearMemberSection(request)).isSuccess());
             EXPECT_EQ(QJsonDocument::fromJson(
                           t.h.backend.requestsTo("/storage/members/42/clear").last().body)
                           .object(),
                       (QJsonObject{{"section", "note"},
                                    {"data_types", QJsonArray{"video", "document"}}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a route, so each registration has to take over from the one before
        // it. It must come before the check, which sends its request at once.
        h.backend.onJson(c.method, c.path, c.status, c.body);
        c.check(*this);
    }
}

TEST_F(StorageDataTest, TheMemberSearchIsTrimmedAndLeftOutWhenBlank) {
    // An empty page is enough, because only the outgoing queries matter in this test.
    h.backend.onJson("GET", "/storage/members", 200, QJsonObject{{"data", QJsonArray{}}});
    for (const QString& search : {QStringLiteral("   "), QStringLiteral("  Thiri ")}) {
        ASSERT_TRUE(
            finish(repository->getTopMembers(StorageMemberType::external, 2, search)).isSuccess());
    }
    const QList<FakeHttpRequest> sent = h.backend.requestsTo("/storage/members");
    // Stops the test before sent[0] and sent[1] are indexed if a request is absent.
    ASSERT_EQ(sent.size(), 2);
    // Three spaces trim to nothing, and then the key itself is left out instead of being sent with
    // an empty value.
    EXPECT_FALSE(sent[0].query.hasQueryItem("search"));
    EXPECT_EQ(sent[0].query.queryItemValue("member_type"), QStringLiteral("external"));
    EXPECT_EQ(sent[0].query.queryItemValue("per_page"), QStringLiteral("30"));
    EXPECT_EQ(sent[0].query.queryItemValue("page"), QStringLiteral("2"));
    EXPECT_EQ(sent[1].query.queryItemValue("search"), QStringLiteral("Thiri"));
}

TEST_F(StorageDataTest, ClearingAMemberStopsAtTheFirstFailingSection) {
    // Only sections that are clearable and have a total above 0 qualify. That rules out report
    // (not clearable) and note (0 bytes), leaving chat, announcement and meeting_minutes in that
    // order.
    const QJsonObject sections{
        {"data",
         QJsonObject{
             {"by_attachment_type",
              QJsonArray{section("chat", true, 100, {{"image", 60}, {"video", "40"}}),
                         section("report", false, 70, {{"document", 70}}),
                         section("note", true, 0, {}), section("announcement", true, 50, {}),
                         section("meeting_minutes", true, 30, {{"audio", 30}})}}}}};
    h.backend.onJson("GET", "/storage/members/7", 200, sections);
    int posts = 0;
    // The counter makes the second POST fail whichever section it is for: chat succeeds,
    // announcement gets the 500.
    h.backend.on("POST", "/storage/members/7/clear", [&posts](const FakeHttpRequest&) {
        return ++posts == 2 ? FakeHttpReply::json(500, QJsonObject{{"message", "disk busy"}})
                            : FakeHttpReply::json(200, QJsonObject{});
    });
    // Created before the run so that it captures the line logged when the run stops.
    DevLogCapture log;
    // Chat's 100 bytes are already cleared by the time announcement fails, yet the result is the
    // failure with the server's message and carries no partial total.
    const Result<qint64> result = finish(repository->clearMemberData("7"));
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.error(), QStringLiteral("disk busy"));

    QList<QJsonObject> bodies;
    for (const FakeHttpRequest& request : h.backend.requestsTo("/storage/members/7/clear")) {
        bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    // The types sent are those listed in the section's own by_data_type. Announcement lists none
    // and is still posted, with an empty array.
    EXPECT_EQ(bodies, (QList<QJsonObject>{
                          {{"section", "chat"}, {"data_types", QJsonArray{"image", "video"}}},
                          {{"section", "announcement"}, {"data_types", QJsonArray{}}}}))
        << "the third candidate is not tried";
    EXPECT_TRUE(log.lines.contains(
        "StorageManagementRepository: clearMemberData stopped at announcement: disk busy"))
        << log.lines.join('\n').toStdString();

    // With nothing clearable and non-empty, nothing is posted and nothing is freed.
    h.backend.onJson(
        "GET", "/storage/members/8", 200,
        QJsonObject{{"data", QJsonObject{{"by_attachment_type",
                                          QJsonArray{section("chat", true, 0, {{"image", 5}}),
                                                     section("report", false, 70, {})}}}}});
    // The section's total decides, not its breakdown: chat reports 5 image bytes but a total of 0
    // and is passed over. Finding nothing to clear is a success worth 0, not an error.
    EXPECT_EQ(finish(repository->clearMemberData("8")).valueOrThrow(), 0);
    EXPECT_TRUE(h.backend.requestsTo("/storage/members/8/clear").isEmpty());
}

TEST_F(StorageDataTest, ClearingAMemberAddsTheClearedSections) {
    h.backend.onJson(
        "GET", "/storage/members/9", 200,
        QJsonObject{
            {"data", QJsonObject{{"by_attachment_type",
                                  QJsonArray{section("chat", true, 100, {{"image", 100}}),
                                             section("note", true, "25", {{"media", 25}})}}}}});
    h.backend.onJson("POST", "/storage/members/9/clear", 200, QJsonObject{});
    // The sum is 100 plus the text "25", taken from the section list read beforehand. The clear
    // replies are empty objects and contribute nothing.
    EXPECT_EQ(finish(repository->clearMemberData("9")).valueOrThrow(), 125);
    EXPECT_EQ(h.backend.requestsTo("/storage/members/9/clear").size(), 2);
}
