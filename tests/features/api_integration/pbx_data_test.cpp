/*
 * Runs the remote data sources for the PBX connection, call sounds and call numbers against a fake
 * HTTP backend, and checks two JSON models directly. An HTTP test registers a canned reply on the
 * harness, builds the data source on the harness's service and drives the returned coroutine to
 * its result with runTask. It then compares up to three things: the result, the requests the
 * backend recorded and the lines the source logged. The reply has to be registered, and the log
 * capture opened where one is used, before the task runs. Table rows get their own harness, so
 * requests and files from one row can't satisfy the next.
 */
#include "api_harness.h"

#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "dev_log_capture.h"
#include "features/api_integration/data/datasources/call_number_remote_datasource.h"
#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"
#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"
#include "features/api_integration/data/models/call_number_model.h"
#include "features/api_integration/data/models/wazo_config_model.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected text wherever a reply has the wrong shape or a call is refused before sending. It
// comes from the handler's own constant, so rewording that constant doesn't break these tests.
QString generic() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// Shared by the read and the post tests. It has no last_error key, which is why the matching
// WazoConfig is expected to carry std::nullopt there; a change to these values has to be made in
// that expected row too.
QJsonObject connectionJson() {
    return {{"id", "wz-1"}, {"host", "pbx.example"}, {"status", "active"}};
}

// Keeps the lines that start with the name, a colon and a space, and cuts that prefix off; the 2
// stands for the colon and the space. "CallSoundRemoteDatasource: Call sounds fetched: 2" becomes
// "Call sounds fetched: 2". Lines under other names are dropped, so tests can compare the whole
// list exactly without being upset by other writers.
QStringList linesOf(const DevLogCapture& log, const char* name) {
    QStringList lines;
    for (const QString& line : log.lines) {
        if (line.startsWith(QString::fromLatin1(name) + ": ")) {
            lines.append(line.mid(qsizetype(qstrlen(name)) + 2));
        }
    }
    return lines;
}

// Null, missing or list data and a 404 all mean that no connection exists, which is a success
// without a config. A body that isn't an object, a wrong-typed field or a 500 is a failure. Mixing
// the two up would show a broken server as an unconfigured one.
TEST(WazoConfigData, ReadTellsNoConnectionFromFailure) {
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        bool succeeds;
        // std::nullopt together with succeeds set means there is no connection. In failing rows
        // this field isn't looked at; message is compared instead.
        std::optional<WazoConfig> config;
        QString message;
    } const cases[] = {
        {"a data object",
         200,
         QJsonObject{{"data", connectionJson()}},
         true,
         WazoConfig{"wz-1", "pbx.example", WazoConfigStatus::active, std::nullopt},
         {}},
        {"null data", 200, QJsonObject{{"data", QJsonValue::Null}}, true, std::nullopt, {}},
        {"no data", 200, QJsonObject{{"message", "none"}}, true, std::nullopt, {}},
        {"a list as data", 200, QJsonObject{{"data", QJsonArray{1}}}, true, std::nullopt, {}},
        {"404", 404, QJsonObject{{"message", "nothing here"}}, true, std::nullopt, {}},
        {"a list body", 200, QJsonArray{connectionJson()}, false, std::nullopt, generic()},
        {"a number under host", 200,
         QJsonObject{{"data", QJsonObject{{"id", "wz-1"}, {"host", 5}}}}, false, std::nullopt,
         generic()},
        {"text under has_admin_password", 200,
         QJsonObject{{"data", QJsonObject{{"has_admin_password", "yes"}}}}, false, std::nullopt,
         generic()},
        {"500", 500, QJsonObject{{"message", "PBX service down"}}, false, std::nullopt,
         "PBX service down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApiHarness h;
        // The same path is used for every row, so only status and body decide the outcome.
        h.backend.onJson("GET", "/wazo-config", c.status, c.body);
        WazoConfigRemoteDatasource source(*h.service);
        DevLogCapture log;
        const auto result = runTask(source.getConfig());
        // The result is dereferenced from here on, so an empty one has to stop the test instead of
        // merely being recorded.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->isSuccess(), c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(*result->data(), c.config);
            // Only a connection that was found is logged. The "no connection" rows expect an empty
            // list, so a line written for a 404 would fail here.
            EXPECT_EQ(linesOf(log, "WazoConfigRemoteDatasource"),
                      c.config ? QStringList{"Wazo config fetched"} : QStringList{});
        } else {
            EXPECT_EQ(result->error(), c.message);
            // The logged text has to end in the same message the caller gets: the server's own for
            // the 500, the generic one for a wrong shape.
            EXPECT_EQ(linesOf(log, "WazoConfigRemoteDatasource"),
                      QStringList{"Fetch wazo config error: " + c.message});
        }
    }
}

// The status is matched by exact case: "ACTIVE" reads as disabled, just as a missing status does.
// A numeric dial prefix becomes text, 201 to "201", and null reads like a missing key.
TEST(WazoConfigData, ModelReadsEveryKeyAsThePartSays) {
    struct Case {
        const char* what;
        QJsonObject json;
        WazoConfig entity;
        QString dialPrefix;
        bool hasPassword;
        bool subscribed;
    } const cases[] = {
        {"all missing", {}, {"", "", WazoConfigStatus::disabled, std::nullopt}, "", false, false},
        {"capital ACTIVE",
         {{"status", "ACTIVE"}},
         {"", "", WazoConfigStatus::disabled, {}},
         "",
         false,
         false},
        {"numeric prefix and flags",
         {{"id", "w"},
          {"host", "h"},
          {"status", "active"},
          {"dial_prefix", 201},
          {"has_admin_password", true},
          {"webhook_subscribed", true},
          {"last_error", "bad cert"}},
         {"w", "h", WazoConfigStatus::active, QString("bad cert")},
         "201",
         true,
         true},
        {"nulls",
         {{"host", QJsonValue::Null}, {"last_error", QJsonValue::Null}},
         {"", "", WazoConfigStatus::disabled, std::nullopt},
         "",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WazoConfigModel model = WazoConfigModel::fromJson(c.json);
        EXPECT_EQ(model.toEntity(), c.entity);
        // The prefix and the two flags are checked on the model, since the entity rows hold just
        // id, host, status and last error.
        EXPECT_EQ(model.dialPrefix, c.dialPrefix);
        EXPECT_EQ(model.hasAdminPassword, c.hasPassword);
        EXPECT_EQ(model.webhookSubscribed, c.subscribed);
    }
}

// Runs 4 actions against 5 replies, 20 combinations in all. Unlike the read, a post whose reply
// holds no data object is an error, because the caller expects the resulting connection back.
TEST(WazoConfigData, PostsSendTheirBodyOrNoneAndNeedADataObject) {
    using Call = QCoro::Task<Result<WazoConfig>> (*)(WazoConfigRemoteDatasource&);
    // The padding shows which fields are trimmed. Host, user name and prefix lose their outer
    // spaces, while the password keeps all of its own, since a space may be part of it. The empty
    // tenant is still sent, as an empty string.
    const WazoConfigRequest typed{"  pbx.example ", " admin", "  pa ss  ", "", " 9 "};
    struct Action {
        const char* word;
        QString path;
        // Takes the source as an argument because a new one is built for each combination, long
        // after this table is filled.
        std::function<QCoro::Task<Result<WazoConfig>>(WazoConfigRemoteDatasource&)> call;
        // Compared byte for byte, so key order counts as well. An empty value means the request
        // goes out without a body.
        QByteArray body;
    };
    const QList<Action> actions = {
        {"setup", "/wazo-config",
         [typed](WazoConfigRemoteDatasource& s) { return s.setupConfig(typed); },
         R"({"host":"pbx.example","admin_username":"admin","admin_password":"  pa ss  ",)"
         R"("tenant_uuid":"","dial_prefix":"9"})"},
        {"test", "/wazo-config/test", [](WazoConfigRemoteDatasource& s) { return s.testConfig(); },
         ""},
        {"subscribe", "/wazo-config/subscribe",
         [](WazoConfigRemoteDatasource& s) { return s.subscribe(); }, ""},
        {"disconnect", "/wazo-config/disconnect",
         [](WazoConfigRemoteDatasource& s) { return s.disconnect(); }, ""},
    };
    struct Reply {
        const char* what;
        int status;
        QJsonValue body;
        std::optional<QString> message; // none: success
        // A null pointer marks the row whose line ends in the generic error; that text is a
        // QString made at run time and is appended where the expected line is built.
        const char* line;               // after "Wazo config <action>"
    } const replies[] = {
        {"a data object", 200, QJsonObject{{"data", connectionJson()}}, std::nullopt, " OK"},
        {"null data", 200, QJsonObject{{"data", QJsonValue::Null}}, QString("unexpected_error"),
         ": no data in response"},
        {"text data", 200, QJsonObject{{"data", "ok"}}, QString("unexpected_error"),
         ": no data in response"},
        {"404", 404, QJsonObject{{"message", "No connection."}}, QString("No connection."),
         " error: No connection."},
        {"a wrong-typed status", 200, QJsonObject{{"data", QJsonObject{{"status", 1}}}}, generic(),
         nullptr},
    };
    for (const Action& action : actions) {
        for (const Reply& reply : replies) {
            SCOPED_TRACE(std::string(action.word) + ", " + reply.what);
            ApiHarness h;
            h.backend.onJson("POST", action.path, reply.status, reply.body);
            WazoConfigRemoteDatasource source(*h.service);
            DevLogCapture log;
            const auto result = runTask(action.call(source));
            ASSERT_TRUE(result.has_value());
            // Both sides are optional, so one comparison covers both outcomes: std::nullopt for a
            // success and the message for a failure.
            EXPECT_EQ(result->error(), reply.message);
            const auto sent = h.backend.requestsTo(action.path, "POST");
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0].body, action.body);
            // For "setup" with the 404 reply this gives "Wazo config setup error: No connection."
            const QString line =
                QStringLiteral("Wazo config ") + action.word +
                (reply.line ? QString::fromLatin1(reply.line) : " error: " + generic());
            EXPECT_EQ(linesOf(log, "WazoConfigRemoteDatasource"), QStringList{line});
            // Looks through the lines of every writer, not just this source. The searched text is
            // the inside of the password without its outer spaces, so a trimmed copy would be
            // found too.
            for (const QString& written : log.lines) {
                EXPECT_FALSE(written.contains("pa ss")) << "a body reached the log";
            }
        }
    }
}

// A data source whose previews go into a folder of the test's own.
struct SoundFixture {
    ApiHarness h;
    QTemporaryDir temp;
    // Has to stay below h and temp: members are initialised in order of declaration, and this one
    // uses the service from h. The lambda holds this, so the fixture must stay where it was built.
    CallSoundRemoteDatasource source{*h.service, [this] { return temp.path(); }};

    // The fixture doesn't create this folder. Tests that plant a file in it have to make it first.
    QString folder() const { return temp.path() + "/call_sounds"; }
    // Hidden files are included so that a leftover can't go unnoticed. A folder that doesn't exist
    // gives an empty list, the same as an empty folder.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
};

// An entry that is no object, or has no name or a null one, is skipped; a name or in_use of the
// wrong type fails the whole list. Of the six mixed entries, "intro" and "menu" remain, and the
// missing in_use of "intro" reads as false. Missing or null data is an empty list, but an object
// as data is a failure.
TEST(CallSoundData, ListKeepsNamedObjectsAndRefusesWrongShapes) {
    struct Case {
        const char* what;
        QJsonValue body;
        std::optional<QList<CallSound>> sounds; // none: failure
    } const cases[] = {
        {"no data", QJsonObject{}, QList<CallSound>{}},
        {"null data", QJsonObject{{"data", QJsonValue::Null}}, QList<CallSound>{}},
        {"an object as data", QJsonObject{{"data", QJsonObject{}}}, std::nullopt},
        {"mixed entries",
         QJsonObject{{"data", QJsonArray{"text", 3, QJsonObject{{"name", "intro"}},
                                         QJsonObject{{"in_use", true}},
                                         QJsonObject{{"name", QJsonValue::Null}},
                                         QJsonObject{{"name", "menu"}, {"in_use", true}}}}},
         QList<CallSound>{{"intro", false}, {"menu", true}}},
        {"a number as name", QJsonObject{{"data", QJsonArray{QJsonObject{{"name", 4}}}}},
         std::nullopt},
        {"text as in_use",
         QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "a"}, {"in_use", "no"}}}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundFixture f;
        f.h.backend.onJson("GET", "/call-sounds", 200, c.body);
        DevLogCapture log;
        const auto result = runTask(f.source.getSounds());
        ASSERT_TRUE(result.has_value());
        if (c.sounds) {
            ASSERT_TRUE(result->isSuccess());
            EXPECT_EQ(*result->data(), *c.sounds);
            // The logged count is taken after skipping, so the row with six mixed entries logs 2.
            EXPECT_EQ(linesOf(log, "CallSoundRemoteDatasource"),
                      QStringList{"Call sounds fetched: " + QString::number(c.sounds->size())});
        } else {
            EXPECT_EQ(result->error(), generic());
            EXPECT_EQ(linesOf(log, "CallSoundRemoteDatasource"),
                      QStringList{"Fetch call sounds error: " + generic()});
        }
    }
}

TEST(CallSoundData, UploadSendsFileThenNameAndNeedsADataObject) {
    struct Case {
        const char* what;
        QJsonValue reply;
        std::optional<QString> error;
    } const cases[] = {
        {"a sound", QJsonObject{{"data", QJsonObject{{"name", "intro"}, {"in_use", false}}}},
         std::nullopt},
        {"null data", QJsonObject{{"data", QJsonValue::Null}}, QString("unexpected_error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundFixture f;
        const QString path = f.temp.path() + "/Intro.WAV";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFFdata");
        // Closing flushes the buffered bytes to disk; without it the upload could read a file that
        // is still empty.
        file.close();
        f.h.backend.onJson("POST", "/call-sounds", 200, c.reply);
        // The 8 is the length of "RIFFdata", so the stated size agrees with the file on disk.
        const auto result = runTask(
            f.source.uploadSound(PbxAudioFile{path, "Intro.WAV", 8, PbxAudioFormat::wav}, "intro"));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->error(), c.error);
        if (!c.error) {
            // The inner parentheses keep the macro from splitting the braces at their comma.
            EXPECT_EQ(*result->data(), (CallSound{"intro", false}));
        }
        // Checked for the null-data row as well: the upload was sent in full there, and only the
        // reply was found wanting.
        const auto sent = f.h.backend.requestsTo("/call-sounds", "POST");
        ASSERT_EQ(sent.size(), 1);
        const auto parts = sent[0].multipartParts();
        // The parts are indexed below, in a fixed order of file and then name.
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0].name, "file");
        EXPECT_EQ(parts[0].fileName, "Intro.WAV");
        EXPECT_EQ(parts[0].body, "RIFFdata");
        EXPECT_EQ(parts[1].name, "name");
        EXPECT_EQ(parts[1].body, "intro");
    }
}

// A raw slash would add a path segment and a raw question mark would start a query, so "a/b?c%d"
// travels as a%2Fb%3Fc%25d. The preview file uses the same encoded form, which keeps the slash
// from naming a subfolder.
TEST(CallSoundData, NamesTravelAsOneEncodedSegment) {
    struct Case {
        QString name;
        QString rawPath; // as sent
        QString file;    // the preview's name
    } const cases[] = {
        {"intro music", "/call-sounds/intro%20music/audio", "intro%20music.wav"},
        {"a/b?c%d", "/call-sounds/a%2Fb%3Fc%25d/audio", "a%2Fb%3Fc%25d.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        SoundFixture f;
        QString seen;
        // The route has a placeholder for the name, so the comparison of rawPath below is what
        // judges the encoding.
        f.h.backend.on("GET", "/call-sounds/{any}/audio", [&seen](const FakeHttpRequest& r) {
            seen = r.rawPath;
            return FakeHttpReply::bytes(200, "RIFF", "audio/wav");
        });
        const auto result = runTask(f.source.downloadSound(c.name));
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->isSuccess()) << result->error()->toStdString();
        EXPECT_EQ(seen, c.rawPath);
        EXPECT_EQ(*result->data(), f.folder() + "/" + c.file);
        // An exact list, so a .part file left beside the preview would fail the test too.
        EXPECT_EQ(f.files(), QStringList{c.file});
    }
    // Percent-encoding leaves dots unchanged, so "." and ".." would still act as path steps, and
    // an empty name would leave no segment at all. They are refused before a request is made,
    // which the empty request list shows.
    for (const QString& refused : {QString(), QString("."), QString("..")}) {
        SoundFixture f;
        EXPECT_TRUE(runTask(f.source.downloadSound(refused))->isFailure());
        EXPECT_TRUE(runTask(f.source.removeSound(refused))->isFailure());
        EXPECT_TRUE(f.h.backend.requests().isEmpty());
    }
}

// The header picks the extension, not the bytes: the body is the same in all rows. The two MP3
// types give .mp3; the WAV types, an unspecific type and a missing header give .wav.
TEST(CallSoundData, PreviewExtensionFollowsTheContentType) {
    struct Case {
        QByteArray contentType; // empty: no header
        const char* file;
    } const cases[] = {
        {"audio/mpeg", "tone.mp3"},
        {"audio/mp3", "tone.mp3"},
        {"audio/wav", "tone.wav"},
        {"audio/x-wav", "tone.wav"},
        {"application/octet-stream", "tone.wav"},
        {"", "tone.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType.toStdString());
        SoundFixture f;
        const QByteArray type = c.contentType;
        f.h.backend.on("GET", "/call-sounds/tone/audio", [type](const FakeHttpRequest&) {
            FakeHttpReply reply = FakeHttpReply::bytes(200, "ID3-or-RIFF", type);
            // Passing an empty type isn't the same as sending no header, so the headers are
            // cleared to cover a reply without one.
            if (type.isEmpty()) {
                reply.headers.clear();
            }
            return reply;
        });
        // An earlier preview of the other kind and a stale part are replaced, not resumed.
        QDir().mkpath(f.folder());
        // The planted 36 bytes are longer than the 11 of the reply, so both appending to them and
        // overwriting without truncating would show up when the preview is read back.
        QFile stale(f.folder() + "/tone.part");
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale bytes that a resume would keep");
        stale.close();
        DevLogCapture log;
        const auto result = runTask(f.source.downloadSound("tone"));
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->isSuccess());
        EXPECT_EQ(f.files(), QStringList{c.file});
        QFile preview(*result->data());
        ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
        EXPECT_EQ(preview.readAll(), "ID3-or-RIFF");
        const auto sent = f.h.backend.requestsTo("/call-sounds/tone/audio");
        ASSERT_EQ(sent.size(), 1);
        // A resume would ask for the remaining bytes with Range; its absence shows that the whole
        // sound was requested.
        EXPECT_FALSE(sent[0].hasHeader("Range"));
        // The type is logged as it was received, so the row without a header expects "tone ()".
        EXPECT_TRUE(linesOf(log, "CallSoundRemoteDatasource")
                        .contains("Call sound downloaded: tone (" +
                                  QString::fromLatin1(c.contentType) + ")"));
    }
}

// A failed download has to clear away even a .part that was there before it started; otherwise the
// old bytes would stay in the folder.
TEST(CallSoundData, FailedDownloadsLeaveNoPartAndNoFolderMeansNoFile) {
    SoundFixture f;
    f.h.backend.onJson("GET", "/call-sounds/gone/audio", 404, QJsonObject{{"message", "gone"}});
    QDir().mkpath(f.folder());
    QFile stale(f.folder() + "/gone.part");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    const auto missing = runTask(f.source.downloadSound("gone"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->error(), "gone");
    EXPECT_TRUE(f.files().isEmpty()) << f.files().join(", ").toStdString();

    // A second harness, because the first has already recorded the request for "gone" and the
    // check below needs a list that starts empty.
    ApiHarness h;
    h.backend.on("GET", "/call-sounds/tone/audio",
                 [](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, "RIFF"); });
    // An empty path means there is nowhere to save, so the download fails with the generic error
    // before anything is requested.
    CallSoundRemoteDatasource homeless(*h.service, [] { return QString(); });
    const auto result = runTask(homeless.downloadSound("tone"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->error(), generic());
    EXPECT_TRUE(h.backend.requests().isEmpty());
    // Clearing without a folder has nothing to delete and just has to return.
    homeless.clearDownloads();

    f.source.clearDownloads();
    EXPECT_FALSE(QFileInfo::exists(f.folder()));
    // Repeated on purpose: the folder is already gone, and clearing again must still return
    // normally.
    f.source.clearDownloads();
}

// The 200 reply carries a message but no data object and still counts as removed, unlike an
// upload, which needs one. The 422 passes the server's message on.
TEST(CallSoundData, RemoveSendsOneDeleteAndReportsFailures) {
    struct Case {
        int status;
        std::optional<QString> error;
    } const cases[] = {{200, std::nullopt}, {204, std::nullopt}, {422, QString("In use.")}};
    for (const Case& c : cases) {
        SoundFixture f;
        f.h.backend.on("DELETE", "/call-sounds/{name}", [&c](const FakeHttpRequest&) {
            // A 204 has no body, so it needs a reply of its own kind; the other two share the JSON
            // form.
            return c.status == 204
                       ? FakeHttpReply::empty(204)
                       : FakeHttpReply::json(c.status, QJsonObject{{"message", "In use."}});
        });
        DevLogCapture log;
        const auto result = runTask(f.source.removeSound("intro music"));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->error(), c.error);
        // The backend is asked by the decoded path, while rawPath shows the name as it was sent.
        const auto sent = f.h.backend.requestsTo("/call-sounds/intro music", "DELETE");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].rawPath, "/call-sounds/intro%20music");
        EXPECT_EQ(linesOf(log, "CallSoundRemoteDatasource"),
                  QStringList{c.error ? "Remove call sound error: " + *c.error
                                      : QString("Call sound removed: intro music")});
    }
}

// Reading keeps text as it came and writing trims it: " 0945 " is read with its spaces and sent as
// "0945". The greeting is read from inside ivr but written at the top level, and member objects
// become a flat list of user ids. Members that are plain text, or lack an id or have an empty one,
// are dropped.
TEST(CallNumberData, ReaderAndDraftWriterCases) {
    struct Case {
        const char* what;
        QJsonObject json;
        CallNumber read;
        // Compared as bytes, which fixes the key order. A missing greeting is written as null,
        // whereas a route without an announcement leaves that key out.
        QByteArray written; // the draft of what was read, as sent
    } const cases[] = {
        {"numbers as text, greeting in ivr",
         {{"id", "cn-1"},
          {"did_number", 19000111},
          {"ivr", QJsonObject{{"greeting_sound", "welcome"}}},
          {"routes",
           QJsonArray{
               QJsonObject{{"digit", 1},
                           {"announcement_sound", "menu"},
                           {"members", QJsonArray{QJsonObject{{"user_id", "u1"}}, "u2",
                                                  QJsonObject{{"user_id", ""}}, QJsonObject{}}}},
               "not a route"}},
          {"last_error", "sync failed"}},
         {"cn-1",
          "19000111",
          QString("welcome"),
          {{"1", QString("menu"), {"u1"}}},
          QString("sync failed")},
         R"({"did_number":"19000111","greeting_sound":"welcome","routes":[{"digit":"1",)"
         R"("announcement_sound":"menu","user_ids":["u1"]}]})"},
        {"greeting at the top level is not read",
         {{"id", "cn-2"}, {"greeting_sound", "welcome"}, {"routes", QJsonValue::Null}},
         {"cn-2", "", std::nullopt, {}, std::nullopt},
         R"({"did_number":"","greeting_sound":null,"routes":[]})"},
        {"route without members or digit",
         {{"id", "cn-3"},
          {"did_number", " 0945 "},
          {"ivr", QJsonValue::Null},
          {"routes", QJsonArray{QJsonObject{{"digit", QJsonValue::Null}},
                                QJsonObject{{"digit", " *9 "}, {"members", QJsonValue::Null}}}}},
         {"cn-3",
          " 0945 ",
          std::nullopt,
          {{"", std::nullopt, {}}, {" *9 ", std::nullopt, {}}},
          std::nullopt},
         R"({"did_number":"0945","greeting_sound":null,"routes":[{"digit":"","user_ids":[]},)"
         R"({"digit":"*9","user_ids":[]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallNumber number = CallNumberModel::fromJson(c.json).toEntity();
        EXPECT_EQ(number, c.read);
        // The draft takes over number, greeting and routes; the id and the last error aren't part
        // of what is sent.
        const CallNumberDraft draft{number.didNumber, number.greetingSound, number.routes};
        EXPECT_EQ(CallNumberModel::draftToJson(draft).toJsonBytes(), c.written);
    }
    // Null is accepted for routes, ivr and members, but another type throws. The id must be text,
    // although did_number and digit also accept numbers.
    for (const QJsonObject& wrong :
         {QJsonObject{{"id", 7}}, QJsonObject{{"routes", "1"}},
          QJsonObject{{"ivr", QJsonObject{{"greeting_sound", 3}}}},
          QJsonObject{{"routes", QJsonArray{QJsonObject{{"members", QJsonObject{}}}}}}}) {
        EXPECT_THROW(CallNumberModel::fromJson(wrong), JsonShapeError)
            << QJsonDocument(wrong).toJson().toStdString();
    }
}

// Of the three entries, the one without an id and the bare 5 are dropped, which leaves "cn 1". A
// number without an id couldn't be addressed by an update.
TEST(CallNumberData, ListDropsNumbersWithoutIdAndSavesPostToTheirPaths) {
    ApiHarness h;
    h.backend.onJson("GET", "/call-numbers", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"did_number", "1"}},
                                                     QJsonObject{{"id", "cn 1"}}, 5}}});
    h.backend.onJson("POST", "/call-numbers", 200,
                     QJsonObject{{"data", QJsonObject{{"id", "cn 1"}}}});
    // Null data makes the update fail although the status is 200; the create route above returns
    // an object and succeeds.
    h.backend.onJson("POST", "/call-numbers/{id}", 200, QJsonObject{{"data", QJsonValue::Null}});
    CallNumberRemoteDatasource source(*h.service);
    DevLogCapture log;
    const auto list = runTask(source.getCallNumbers());
    ASSERT_TRUE(list && list->isSuccess());
    ASSERT_EQ(list->data()->size(), 1);
    EXPECT_EQ(list->data()->first().id, "cn 1");

    // The padded number and digit show that trimming also happens on the way through the data
    // source, not just in the model.
    const CallNumberDraft draft{" 0945 ", std::nullopt, {{" 1 ", std::nullopt, {"u1"}}}};
    const auto created = runTask(source.createCallNumber(draft));
    ASSERT_TRUE(created && created->isSuccess());
    const auto updated = runTask(source.updateCallNumber(draft, "cn 1"));
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(updated->error(), "unexpected_error");
    // As with sound names, an id of ".." is refused, here with the generic error.
    const auto refused = runTask(source.updateCallNumber(draft, ".."));
    EXPECT_EQ(refused->error(), generic());

    const auto posts = h.backend.requestsTo("/call-numbers", "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(
        posts[0].body,
        R"({"did_number":"0945","greeting_sound":null,"routes":[{"digit":"1","user_ids":["u1"]}]})");
    const auto updates = h.backend.requestsTo("/call-numbers/cn 1", "POST");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].rawPath, "/call-numbers/cn%201");
    // One line for each of the four calls, in call order. The reply without data and the refused
    // id are worded differently, so the log tells them apart.
    EXPECT_EQ(linesOf(log, "CallNumberRemoteDatasource"),
              (QStringList{"Call numbers fetched: 1", "Call number create OK",
                           "Call number update: no data in response",
                           "Call number update error: " + generic()}));
}

} // namespace
