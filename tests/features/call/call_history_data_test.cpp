/*
 * Checks how call history replies become pages, entries and details, and which requests are sent
 * for them. Parsing is tested in two ways: straight through the static readPage and fromJson
 * functions, and through a HistoryFixture, where the repository calls the datasource and a
 * scripted backend answers. The direct route shows the CallLogFormatError itself, while the
 * repository route shows the general error text and the log line it becomes. In the fixture tests
 * the backend reply has to be registered before the repository task is run.
 */
#include "call_test_support.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/call/data/models/call_log_models.h"

#include <gtest/gtest.h>

namespace {

// Expected times are converted to the zone of the machine running the tests, so the cases do not
// depend on where they run.
QDateTime localOf(const QString& iso) {
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime();
}

// The value a call entry gets when its start is absent or cannot be read.
QDateTime localEpoch() {
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toLocalTime();
}

// The order of the members matters: the repository's initialiser dereferences h.service, so h must
// be built first. It is also destroyed last, after the repository that uses its service.
struct HistoryFixture {
    ApiHarness h;
    CallLogRepositoryImpl repository{std::make_shared<CallLogRemoteDatasource>(*h.service)};
};

TEST(CallHistoryData, RowsBecomeEntriesWithTheirDefaults) {
    const CallLogPage page =
        CallLogRemoteDatasource::readPage(callFixture("history_rows.json"), 30);
    using D = CallDirection;
    using std::chrono::seconds;
    const QList<CallLogEntry> expected{
        {"101", "Aung Aung", "12", "1012", D::incoming, seconds(75),
         localOf("2026-12-01T09:30:00Z")},
        // Inbound without "answered" was missed; no number, no duration.
        {"102", "Su Su", "u-13", "", D::missed, seconds(0), localOf("2026-12-01T10:00:00Z")},
        // No direction is outgoing whatever "answered" says; no start is the epoch.
        {"103", "", "", "959400000001", D::outgoing, seconds(0), localEpoch()},
        {"104", "", "", "", D::outgoing, seconds(0), localEpoch()},
    };
    // Ids are compared as text here, although the rows carry them as JSON numbers.
    EXPECT_EQ(page.entries, expected);
    EXPECT_EQ(page.entries[2].displayName(), "959400000001");
    EXPECT_TRUE(page.entries[2].hasNumber());
    EXPECT_FALSE(page.entries[3].hasNumber());
    // The meta offset came as numeric text; the count includes the skipped item.
    EXPECT_EQ(page.meta, (OffsetMeta{30, 65, 5}));
    // Offset 30 plus 5 items reaches 35, which is below the total of 65. Counting the four entries
    // instead of the five items would make the next offset 34 and fetch a row twice.
    EXPECT_TRUE(page.hasMore());
}

TEST(CallHistoryData, StartTimesInEveryWrittenForm) {
    // Fractions are read to the millisecond: ".250000" is 250 ms and ".5" is 500 ms, not 5. An
    // offset is applied, so 16:00 at +06:30 is 09:30 UTC. An impossible date, a letter among the
    // digits, a point without digits and an empty text all give the epoch and do not throw.
    struct Case {
        QString start;
        QDateTime expected;
    } const cases[] = {
        {"2026-12-01T09:30:00Z", localOf("2026-12-01T09:30:00Z")},
        {"2026-12-01T09:30:00.250000Z", localOf("2026-12-01T09:30:00.250Z")},
        {"2026-12-01T09:30:00.5Z", localOf("2026-12-01T09:30:00.500Z")},
        {"2026-12-01T16:00:00+06:30", localOf("2026-12-01T09:30:00Z")},
        {"2026-02-30T09:30:00Z", localEpoch()},
        {"2026-12-01T09:3a:00Z", localEpoch()},
        {"2026-12-01T09:30:00.Z", localEpoch()},
        {"", localEpoch()},
    };
    for (const Case& c : cases) {
        const CallLogEntry entry = CallLogModel::fromJson({{"start", c.start}}).toEntity();
        // Equality of QDateTime compares moments and ignores the zone. The text comparison after
        // it is stricter: Qt writes a UTC offset for a fixed-offset time but none for a plain
        // local one, so the entry has to carry the local offset itself.
        EXPECT_EQ(entry.startedAt, c.expected) << c.start.toStdString();
        // Local wall time: what the local zone shows at that moment.
        EXPECT_EQ(entry.startedAt.toString(Qt::ISODate),
                  c.expected.toLocalTime()
                      .toOffsetFromUtc(c.expected.offsetFromUtc())
                      .toString(Qt::ISODate))
            << c.start.toStdString();
    }
}

TEST(CallHistoryData, PagingFollowsTheMeta) {
    QJsonArray thirty;
    for (int i = 0; i < 30; ++i) {
        thirty.append(QJsonObject{{"id", i}});
    }
    // A missing offset is taken from the request, and a missing total becomes offset plus rows,
    // which ends the list: 60 + 0 = 60. With a total of 31, 0 + 30 leaves one row to fetch. The
    // offset "30" from the meta wins over the requested 0, and 30 + 30 = 60 is still below 90.
    struct Case {
        const char* what;
        QJsonObject body;
        qint64 requested;
        OffsetMeta meta;
        bool hasMore;
    } const cases[] = {
        {"empty, no meta", {{"data", QJsonArray{}}}, 60, {60, 60, 0}, false},
        {"no total: last page",
         {{"data", thirty}, {"meta", QJsonObject{{"offset", 0}}}},
         0,
         {0, 30, 30},
         false},
        {"one more row",
         {{"data", thirty}, {"meta", QJsonObject{{"total", 31}}}},
         0,
         {0, 31, 30},
         true},
        {"numeric text offset",
         {{"data", thirty}, {"meta", QJsonObject{{"offset", "30"}, {"total", 90}}}},
         0,
         {30, 90, 30},
         true},
    };
    for (const Case& c : cases) {
        const CallLogPage page = CallLogRemoteDatasource::readPage(c.body, c.requested);
        EXPECT_EQ(page.meta, c.meta) << c.what;
        EXPECT_EQ(page.hasMore(), c.hasMore) << c.what;
    }
    // A reply without a list is no page at all, never an empty one.
    for (const QJsonValue& body : {QJsonValue(QJsonObject{{"data", QJsonObject{{"id", 1}}}}),
                                   QJsonValue(QJsonObject{{"data", QJsonValue::Null}}),
                                   QJsonValue(QStringLiteral("{\"data\": ["))}) {
        // The bodies hold an object in place of the list, a null, and a plain string that merely
        // looks like the start of JSON. Treating one of them as an empty page would make a broken
        // reply look like the end of the history.
        EXPECT_THROW(CallLogRemoteDatasource::readPage(body, 0), CallLogFormatError);
    }
}

TEST(CallHistoryData, AKeyOfAnotherTypeFailsTheWholeReply) {
    const QJsonObject good{{"id", 1}, {"direction", "inbound"}};
    // Copies the good row and overwrites or adds one key, so a failure can be put down to that key
    // alone.
    const auto replaced = [&](const char* key, const QJsonValue& value) {
        QJsonObject row = good;
        row.insert(QLatin1String(key), value);
        return row;
    };
    // Rows are stricter than the meta: a numeric text is refused for "id" and "duration", while
    // the page offset may be one.
    const QJsonObject rows[] = {
        replaced("id", "1"),
        replaced("start", 1733045400),
        replaced("direction", 1),
        replaced("answered", "yes"),
        replaced("duration", "75"),
        replaced("peer", "u-2"),
        replaced("peer", QJsonObject{{"name", 5}}),
        replaced("peer_number", QJsonArray{}),
    };
    // The bad row follows a good one, which shows that the good row is not returned on its own.
    for (const QJsonObject& row : rows) {
        HistoryFixture f;
        f.h.backend.onJson("GET", "/calls/history", 200,
                           QJsonObject{{"data", QJsonArray{good, row}}});
        DevLogCapture log;
        const auto result = runTask(f.repository.getCallLogs(30, 0, {}, {}));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->error(), QString::fromLatin1(ExceptionHandler::somethingWentWrong))
            << QJsonDocument(row).toJson().toStdString();
        // Just the prefix is compared, because the rest of the line differs with the key that
        // failed.
        EXPECT_TRUE(std::ranges::any_of(log.lines, [](const QString& line) {
            return line.startsWith("CallLogRepositoryImpl: Call history read failed: ");
        }));
    }
}

TEST(CallHistoryData, TheQueryCarriesOnlyWhatIsSet) {
    using Items = QList<QPair<QString, QString>>;
    // An empty peer or search must leave its key out of the query altogether, not send it with an
    // empty value.
    struct Case {
        QString peer;
        QString search;
        Items expected;
    } const cases[] = {
        {"", "", {{"limit", "30"}, {"offset", "60"}}},
        {"", "ma & pa", {{"limit", "30"}, {"offset", "60"}, {"search", "ma & pa"}}},
        {"u-2", "", {{"limit", "30"}, {"offset", "60"}, {"peer_id", "u-2"}}},
    };
    for (const Case& c : cases) {
        HistoryFixture f;
        f.h.backend.onJson("GET", "/calls/history", 200, QJsonObject{{"data", QJsonArray{}}});
        const auto result = runTask(f.repository.getCallLogs(30, 60, c.peer, c.search));
        ASSERT_TRUE(result && result->isSuccess());
        const auto sent = f.h.backend.requestsTo("/calls/history");
        ASSERT_EQ(sent.size(), 1);
        // The lists are compared in order, so the order of the keys counts too. An ampersand sent
        // unescaped would split "ma & pa" into two items and fail here.
        EXPECT_EQ(sent[0].query.queryItems(QUrl::FullyDecoded), c.expected);
    }
}

TEST(CallHistoryData, ADetailCarriesItsRecordings) {
    HistoryFixture f;
    f.h.backend.onJson("GET", "/calls/history/{id}", 200, callFixture("call_detail.json"));
    const auto result = runTask(f.repository.getCallDetail(QStringLiteral("101/../x")));
    ASSERT_TRUE(result && result->isSuccess());
    // The id must stay one path segment. Its slashes are sent as %2F, so "101/../x" cannot climb
    // to another route.
    EXPECT_EQ(f.h.backend.requests().at(0).rawPath, "/calls/history/101%2F..%2Fx");
    const CallDetail detail = *result->data();
    EXPECT_EQ(detail.call.id, "101");
    EXPECT_EQ(detail.call.peerId, "u-12");
    ASSERT_EQ(detail.recordings.size(), 3);
    const CallRecordingFile& first = detail.recordings[0];
    EXPECT_EQ(first.length, std::chrono::milliseconds(60'500));
    EXPECT_EQ(first.startedAt, localOf("2026-12-01T09:30:05Z"));
    EXPECT_TRUE(first.isPlayable());
    // Stored without an address, and ending before it started.
    EXPECT_EQ(detail.recordings[1].id, "2");
    // The length is held at zero when the end lies before the start, so it does not turn negative.
    EXPECT_EQ(detail.recordings[1].length, std::chrono::milliseconds(0));
    EXPECT_FALSE(detail.recordings[1].isPlayable());
    EXPECT_FALSE(detail.recordings[2].isPlayable());
    // A recording can be without a start, whereas a call entry falls back to the epoch.
    EXPECT_EQ(detail.recordings[2].startedAt, std::nullopt);
}

TEST(CallHistoryData, ADetailWithoutADataObjectFails) {
    HistoryFixture f;
    f.h.backend.onJson("GET", "/calls/history/9", 200,
                       QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 9}}}}});
    CallLogRemoteDatasource source(*f.h.service);
    // The message is checked as well as the type, hence the try block. ADD_FAILURE is reached if
    // nothing was thrown.
    try {
        runTask(source.getCallDetail(QStringLiteral("9")));
        ADD_FAILURE() << "the detail was read";
    } catch (const CallLogFormatError& error) {
        EXPECT_STREQ(error.what(), "call detail 9: body has no data object");
    }
    // The same reply is read again through the repository, which returns an error result and logs
    // the id instead of throwing.
    DevLogCapture log;
    const auto result = runTask(f.repository.getCallDetail(QStringLiteral("9")));
    EXPECT_EQ(result->error(), QString::fromLatin1(ExceptionHandler::somethingWentWrong));
    EXPECT_TRUE(std::ranges::any_of(log.lines, [](const QString& line) {
        return line.startsWith("CallLogRepositoryImpl: Call detail read failed for 9: ");
    }));
}

TEST(CallHistoryData, OnlyStoredWebRecordingsArePlayable) {
    struct Case {
        QString url;
        bool playable;
    } const cases[] = {
        {"https://files.example/r.wav", true},
        {"http://127.0.0.1:8080/dev-files/r.wav", true},
        {"/x.wav", false},
        {"file:///x.wav", false},
        {"", false},
        {"/home/me/x.wav", false},
        {"https://", false},
    };
    for (const Case& c : cases) {
        CallRecordingFile file;
        file.id = QStringLiteral("r-1");
        file.isStored = true;
        file.fileUrl = c.url;
        EXPECT_EQ(file.isPlayable(), c.playable) << c.url.toStdString();
    }
}

} // namespace
