/*
 * Drives the API service over a fake HTTP backend and checks what its report recorder leaves in
 * the library's database. A request goes from repo_ through service_ and recorder_ to counting_,
 * which wraps the library's own recorder and counts finished steps; reader_ then looks at the
 * tables over a second connection. Recording can go on after a reply has arrived, so the tests
 * wait for counting_->done before they read rows, and for the stored report events separately.
 * SetUp depends on its order: library, counting recorder, then service.
 */
#include "api_harness.h"

#include "base_repositories/api/report_recorder_interceptor.h"
#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/call/data/datasources/voice_call_remote_datasource.h"
#include "shared/env.h"
#include "test_dirs.h"

#include "api/error_report.h"
#include "api/error_report_startup.h"
#include "db/app_database.h"
#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "db/tables/report_events_table.h"
#include "db/tables/report_tags_table.h"
#include "http/http_recorder.h"
#include "integrations/connectivity_events.h"
#include "options/error_report_options.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "counting_http_recorder.h"

#include <gtest/gtest.h>

namespace {

using faultwick::HttpCall;
using faultwick::HttpRecorder;

using CountingRecorder = faultwick::CountingHttpRecorder;

FakeHttpReply recorderOkReply() {
    return FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"ok", true}}}});
}

// The library started for real (database in a temporary folder, options as the
// application sets them), and an API service built from the default configuration, so
// its recorder comes from the default recorder factory.
class ReportRecorderInterceptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs_.isValid());
        faultwick::ErrorReportPlatform platform;
        // Quiet connectivity: no reachability backend in the test process.
        platform.connectivity = std::make_shared<faultwick::ConnectivityEvents>();
        platform.folders = location();
        TaskResult<void> init(faultwick::ErrorReportStartup::init(
            [](faultwick::ErrorReportOptions& options) {
                options.release = QStringLiteral("9.8.7");
                // Names of headers whose values are replaced before they are stored. x-device-id
                // is not among them, so the tests can expect its value in clear.
                options.redactedRequestHeaders = {
                    QStringLiteral("authorization"), QStringLiteral("cookie"),
                    QStringLiteral("set-cookie"), QStringLiteral("x-api-key")};
            },
            std::move(platform)));
        // The start is a coroutine that needs the event loop. The hub and the recorder fetched
        // below belong to the started library, so nothing may go on until it is done.
        ASSERT_TRUE(spinUntil([&] { return init.isDone(); }, 10000));
        ASSERT_FALSE(init.hasFailed());
        // Wraps the recorder the library has just set up and is attached to the same hub in its
        // place. Writes still reach the database, while done and failures let the tests see each
        // step.
        counting_ =
            std::make_shared<CountingRecorder>(faultwick::ErrorReport::currentHttpRecorder());
        faultwick::ErrorReport::attach(faultwick::ErrorReport::hub(), counting_);
        reader_ = std::make_unique<faultwick::AppDatabase>(std::nullopt, location());

        Env::setOverrideForTesting(QStringLiteral("X_API_KEY"),
                                   QString::fromLatin1(ApiHarness::apiKey));
        BaseAPIService::Config config = BaseAPIService::defaultConfig();
        // The cast gives null if the default factory builds another kind of recorder. recorder_
        // shares the object with the configuration, so pendingCount() reports on the live traffic.
        recorder_ = std::dynamic_pointer_cast<ReportRecorderInterceptor>(config.callRecorder);
        ASSERT_TRUE(recorder_) << "the default recorder is not the report recorder";
        config.versionName = QString::fromLatin1(ApiHarness::versionName);
        config.links = h_.links;
        config.timeSource = &h_.time;
        // Takes the place of the random retry delay: it notes the upper bound and returns it. The
        // delay is then known exactly, and a test ends it by advancing the clock by draws_.back().
        config.randomDraw = [this](std::int64_t max) {
            draws_.push_back(max);
            return max;
        };
        service_ = std::make_unique<BaseAPIService>(h_.backend.httpBaseUrl(), config);
        repo_ = std::make_unique<BaseAPIRepo>(*service_);
    }

    void TearDown() override {
        // Let the start's own background work end before the library goes.
        spinUntil(
            [] {
                return faultwick::ErrorReportStartup::lastRetentionRunFinished() &&
                       faultwick::ErrorReportStartup::startupDrainFinished();
            },
            10000);
        // Runs even if the wait above timed out. The members are destroyed after TearDown, so
        // dirs_ is still there while the library closes.
        faultwick::ErrorReportStartup::close();
        Env::clearOverridesForTesting();
    }

    faultwick::AppDatabase::Location location() const {
        return {dirs_.filePath("support"), dirs_.filePath("documents")};
    }

    // Reads the library's database through a connection of its own.
    template <class F> auto read(F job) {
        auto rows = runTask(reader_->run(std::move(job)), 10000);
        EXPECT_TRUE(rows.has_value());
        // After a timeout the caller gets an empty list or an empty optional. The EXPECT above has
        // already failed the test by then, so an absent row cannot be mistaken for a passed check.
        return rows.value_or(typename decltype(rows)::value_type{});
    }
    std::vector<faultwick::HttpCallRow> calls() {
        return read([](SQLite::Database& db) {
            // Ids follow the order of insertion, so rows[0] is the call that started first.
            return faultwick::HttpCallsTable::select(db, "ORDER BY id");
        });
    }
    // "name: value" of the request headers of `callId`, names in lower case.
    QStringList requestHeaders(const QString& callId) {
        const auto rows = read([callId](SQLite::Database& db) {
            return faultwick::HttpHeadersTable::select(
                db, "WHERE call_id = ? AND direction = 'request' ORDER BY seq", {callId});
        });
        QStringList lines;
        for (const faultwick::HttpHeaderRow& row : rows) {
            lines << row.name.toLower() + QStringLiteral(": ") + row.value;
        }
        return lines;
    }
    // Empty when no body was stored for that direction, which is how the secret exchange test sees
    // a suppressed body.
    std::optional<faultwick::HttpBodyRow> body(const QString& callId, const QString& direction) {
        return read([callId, direction](SQLite::Database& db) {
            return faultwick::HttpBodiesTable::selectFirst(
                db, "WHERE call_id = ? AND direction = ?", {callId, direction});
        });
    }
    // Polls the event store (each read runs the event loop) for at most 10 s.
    bool waitForReportEvents(std::size_t count) {
        // The event of a failure is stored apart from the row of its call, so counting_->done
        // alone does not tell that it has arrived.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const auto events =
                read([](SQLite::Database& db) { return faultwick::ReportEventsTable::select(db); });
            if (events.size() >= count) {
                return true;
            }
        }
        return false;
    }
    // The "http.status" tags of the stored events.
    QStringList statusTags() {
        const auto rows = read([](SQLite::Database& db) {
            return faultwick::ReportTagsTable::select(db, "WHERE key = 'http.status' ORDER BY id");
        });
        QStringList values;
        for (const faultwick::ReportTagRow& row : rows) {
            values << row.value;
        }
        return values;
    }

    // Members are destroyed in reverse order: repo_ and service_ go before h_, whose clock and
    // backend they use, and reader_ goes before dirs_. New members that use the folders or the
    // harness belong below these two.
    TestDirs dirs_;
    ApiHarness h_;
    std::shared_ptr<CountingRecorder> counting_;
    std::shared_ptr<ReportRecorderInterceptor> recorder_;
    std::vector<std::int64_t> draws_;
    std::unique_ptr<BaseAPIService> service_;
    std::unique_ptr<BaseAPIRepo> repo_;
    std::unique_ptr<faultwick::AppDatabase> reader_;
};

TEST_F(ReportRecorderInterceptorTest, CallsAreRecordedAsSentWithCredentialsRedacted) {
    h_.backend.on("POST", QStringLiteral("/things"),
                  [](const FakeHttpRequest&) { return recorderOkReply(); });
    h_.backend.on("POST", QStringLiteral("/upload"),
                  [](const FakeHttpRequest&) { return recorderOkReply(); });
    h_.backend.onJson("GET", QStringLiteral("/broken"), 500, QJsonObject{{"message", "boom"}});
    HttpFormData form;
    form.setField(QStringLiteral("caption"), QStringLiteral("hello"));
    // The text is 19 bytes long, which is the size expected in the stored description below.
    form.setFileBytes(QStringLiteral("file"), "FILE-CONTENT-SECRET", QStringLiteral("a.txt"),
                      "text/plain");

    // One request is finished before the next begins, which fixes the order of rows and requests:
    // /things, /upload, /broken.
    auto posted = finish(repo_->post(QStringLiteral("/things"), QJsonObject{{"name", "x"}}));
    ASSERT_TRUE(posted.isDone());
    ASSERT_FALSE(posted.hasFailed());
    auto uploaded = finish(repo_->post(QStringLiteral("/upload"), HttpBody(form)));
    ASSERT_TRUE(uploaded.isDone());
    ASSERT_FALSE(uploaded.hasFailed());
    auto broken = finish(repo_->get(QStringLiteral("/broken")));
    const std::optional<HttpRequestError> error = requestErrorOf(broken);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpErrorKind::BadResponse);

    // Three starts and three completions.
    ASSERT_TRUE(spinUntil([&] { return counting_->done >= 6; }, 10000)) << counting_->done;
    EXPECT_EQ(recorder_->pendingCount(), 0u);

    // The traffic itself is untouched.
    ASSERT_EQ(h_.backend.requests().size(), 3);
    const FakeHttpRequest& sentPost = h_.backend.requests().at(0);
    EXPECT_EQ(sentPost.header("Authorization"), QByteArray("Bearer ") + ApiHarness::token);
    EXPECT_EQ(sentPost.header("X-API-KEY"), ApiHarness::apiKey);
    EXPECT_TRUE(h_.backend.requests().at(1).body.contains("FILE-CONTENT-SECRET"));

    const std::vector<faultwick::HttpCallRow> rows = calls();
    // Six recorded steps but three rows: an end updates the row of its start instead of adding
    // one, and sets loading to false.
    ASSERT_EQ(rows.size(), 3u);

    const faultwick::HttpCallRow& post = rows[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.host, "127.0.0.1");
    EXPECT_EQ(post.path, "/things");
    EXPECT_EQ(post.statusCode, 200);
    EXPECT_FALSE(post.loading);
    EXPECT_FALSE(post.errorMessage);
    const QStringList headers = requestHeaders(post.callId);
    EXPECT_TRUE(headers.contains("authorization: ***REDACTED***"))
        << headers.join(" | ").toStdString();
    EXPECT_TRUE(headers.contains("x-api-key: ***REDACTED***")) << headers.join(" | ").toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("x-device-id: ") + ApiHarness::deviceId));
    EXPECT_TRUE(headers.contains("content-type: application/json"));
    // The marker alone would not show a token that slipped in under another header name, so the
    // joined lines are searched as well.
    EXPECT_FALSE(headers.join('\n').contains(ApiHarness::token));
    EXPECT_FALSE(headers.join('\n').contains(ApiHarness::apiKey));
    const auto postBody = body(post.callId, "request");
    ASSERT_TRUE(postBody);
    EXPECT_EQ(postBody->encoding, "utf8");
    EXPECT_EQ(postBody->contentType, "application/json");
    EXPECT_EQ(postBody->bytes, R"({"name":"x"})");
    const auto answer = body(post.callId, "response");
    ASSERT_TRUE(answer);
    EXPECT_EQ(QJsonDocument::fromJson(answer->bytes).object(),
              (QJsonObject{{"data", QJsonObject{{"ok", true}}}}));

    // A form: names, values, file names, types and sizes, never the file's contents.
    const faultwick::HttpCallRow& upload = rows[1];
    EXPECT_EQ(upload.path, "/upload");
    EXPECT_EQ(upload.statusCode, 200);
    const auto formBody = body(upload.callId, "request");
    ASSERT_TRUE(formBody);
    EXPECT_EQ(formBody->contentType, "application/x-form-data+meta");
    EXPECT_FALSE(formBody->bytes.contains("FILE-CONTENT-SECRET"));
    const QJsonObject formJson = QJsonDocument::fromJson(formBody->bytes).object();
    EXPECT_EQ(formJson.value("fields").toArray(),
              (QJsonArray{QJsonObject{{"name", "caption"}, {"value", "hello"}}}));
    EXPECT_EQ(formJson.value("files").toArray(),
              (QJsonArray{QJsonObject{{"name", "file"},
                                      {"filename", "a.txt"},
                                      {"content_type", "text/plain"},
                                      {"size", 19}}}));

    // The library keeps a failure's status out of its row; the call handed over carries it,
    // and so does the report event the failure raises.
    const faultwick::HttpCallRow& failed = rows[2];
    EXPECT_EQ(failed.method, "GET");
    EXPECT_EQ(failed.path, "/broken");
    EXPECT_FALSE(failed.loading);
    EXPECT_EQ(failed.errorMessage, "The server answered with status 500");
    EXPECT_TRUE(requestHeaders(failed.callId).contains("authorization: ***REDACTED***"));
    ASSERT_EQ(counting_->failures.size(), 1);
    EXPECT_EQ(counting_->failures[0].callId, failed.callId);
    EXPECT_EQ(counting_->failures[0].statusCode, 500);
    ASSERT_TRUE(waitForReportEvents(1));
    EXPECT_EQ(statusTags(), QStringList{"500"});
}

TEST_F(ReportRecorderInterceptorTest, EachAttemptOfARetriedRequestIsACallOfItsOwn) {
    // Shared, so that each copy of the handler counts on: the first request gets 503, the ones
    // after it 200.
    auto count = std::make_shared<int>(0);
    h_.backend.on("GET", QStringLiteral("/flaky"), [count](const FakeHttpRequest&) {
        return ++*count == 1 ? FakeHttpReply::json(503, QJsonObject{}) : recorderOkReply();
    });

    // Kept as a running task, because the retry waits on the virtual clock and the test has to
    // move it at the right moment.
    TaskResult<HttpResponse> result(repo_->get(QStringLiteral("/flaky")));
    // A draw shows that the 503 was seen and a retry delay chosen. Advancing the clock before that
    // would be too early to end the delay.
    ASSERT_TRUE(spinUntil([&] { return draws_.size() == 1; }));
    h_.time.advance(draws_.back());
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    ASSERT_FALSE(result.hasFailed());
    EXPECT_EQ(result.get().statusCode, 200);

    // Two starts, a failure and a finish.
    ASSERT_TRUE(spinUntil([&] { return counting_->done >= 4; }, 10000)) << counting_->done;
    EXPECT_EQ(recorder_->pendingCount(), 0u);

    const std::vector<faultwick::HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].callId, rows[1].callId);
    EXPECT_EQ(rows[0].path, "/flaky");
    // The first attempt keeps its error and is closed; the later success goes to a row of its own
    // and does not overwrite it.
    EXPECT_EQ(rows[0].errorMessage, "The server answered with status 503");
    EXPECT_FALSE(rows[0].loading);
    EXPECT_EQ(rows[1].path, "/flaky");
    EXPECT_EQ(rows[1].statusCode, 200);
    EXPECT_FALSE(rows[1].errorMessage);
    EXPECT_FALSE(rows[1].loading);
    ASSERT_EQ(counting_->failures.size(), 1);
    EXPECT_EQ(counting_->failures[0].statusCode, 503);

    ASSERT_TRUE(waitForReportEvents(1));
    // The failed attempt raises an event even though the request as a whole succeeded.
    EXPECT_EQ(statusTags(), QStringList{"503"});
}

TEST_F(ReportRecorderInterceptorTest, ASecretExchangeIsRecordedWithoutEitherBody) {
    // The secret comes back in the session's reply, and in the second exchange it is in both the
    // request and the echo of the reply.
    const QByteArray secret = "Sip-Secret-7731";
    h_.backend.onJson(
        "POST", QStringLiteral("/calls/session"), 200,
        QJsonObject{{"data", QJsonObject{{"wazo_user_uuid", "wz-1"},
                                         {"sip", QJsonObject{{"password", QString(secret)}}}}}});
    h_.backend.onJson("POST", QStringLiteral("/secret-refused"), 500,
                      QJsonObject{{"message", "boom"}, {"echo", QString(secret)}});
    DevLogCapture log;

    VoiceCallRemoteDatasource callClient(*service_);
    // No option is passed here: startSession() itself has to ask for the suppression, while the
    // second request sets the flag by hand.
    const auto session = runTask(callClient.startSession());
    ASSERT_TRUE(session && session->isSuccess());
    // Suppression concerns recording only; the caller still gets the password.
    EXPECT_EQ(session->data()->password, QString(secret));
    HttpCallOptions options;
    options.extra.insert(QLatin1String(HttpRequestOptions::suppressBodyLogKey), true);
    auto refused = finish(repo_->postWithOptions(QStringLiteral("/secret-refused"),
                                                 QJsonObject{{"pin", QString(secret)}}, options));
    const std::optional<HttpRequestError> refusal = requestErrorOf(refused);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(ExceptionHandler::handleException(*refusal), "boom");

    ASSERT_TRUE(spinUntil([&] { return counting_->done >= 4; }, 10000)) << counting_->done;
    const std::vector<faultwick::HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].path, "/calls/session");
    EXPECT_EQ(rows[0].statusCode, 200);
    EXPECT_EQ(rows[1].errorMessage, "The server answered with status 500");
    for (const faultwick::HttpCallRow& row : rows) {
        // Headers stay on record; only the bodies are left out.
        EXPECT_TRUE(requestHeaders(row.callId)
                        .contains(QStringLiteral("x-device-id: ") + ApiHarness::deviceId));
        EXPECT_FALSE(body(row.callId, "request")) << row.path.toStdString();
        EXPECT_FALSE(body(row.callId, "response")) << row.path.toStdString();
    }
    // The event has to be stored before the files are scanned, or the scan could miss what is
    // written later.
    ASSERT_TRUE(waitForReportEvents(1));
    EXPECT_EQ(statusTags(), QStringList{"500"});

    // Nothing the library stored (calls, breadcrumbs, events) holds the secret.
    int scanned = 0;
    // Both folders of location(), with subfolders, are read as raw bytes, so the search is not
    // limited to the tables queried above.
    for (const QString& folder : {dirs_.filePath("support"), dirs_.filePath("documents")}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be read must stop the test, as it would otherwise count as free
            // of the secret.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            EXPECT_FALSE(file.readAll().contains(secret)) << file.fileName().toStdString();
            ++scanned;
        }
    }
    EXPECT_GT(scanned, 0);
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(QString(secret))) << line.toStdString();
    }
    // The refused request does appear in the log with its body masked, so the lines are not merely
    // missing.
    EXPECT_TRUE(std::ranges::any_of(log.lines, [](const QString& line) {
        return line.contains("/secret-refused") && line.contains("data: (not logged)");
    }));
}

} // namespace
