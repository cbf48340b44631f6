/*
 * Drives the cloud PBX setup, audio files, playback and IVR routing state through the real data
 * sources against scripted HTTP replies. Apart from two tables of pure functions, a test builds a
 * fixture, scripts endpoints on h.backend, calls a notifier and then checks both its state and the
 * requests the backend recorded. Providers that a test watches are kept by a subscription held in
 * a local or a member. Where timing matters, the reply is held in a QPointer to its responder, so
 * the test can act between request and answer. Network steps are awaited with spinUntil or
 * runTask, while the fake player's load needs a call to advance.
 */
#include "api_harness.h"
#include "fake_audio_gateway.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/api_integration/data/datasources/call_number_remote_datasource.h"
#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"
#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "framework/state/provider_container.h"
#include "utils/files/file_picker.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The real data sources over the harness's service, previews in a folder of the test's own
// and a player that runs on virtual time.
struct PbxFixture {
    ApiHarness h;
    QTemporaryDir temp;
    // Filled by the factory below, so the size tells how many players were made. The shared
    // pointers let a test inspect a player after the notifier has let go of it.
    QList<std::shared_ptr<FakeAudioGateway>> players;
    // This flag and the load failure are read when the factory runs, so they have to be set before
    // the first playback. A player that already exists keeps the failure text it was given.
    bool playerThrows = false;
    QString playerLoadFailure;
    // Declared last because its overrides use h, temp and players and it holds a pointer to
    // h.time. Members are destroyed in reverse order, so the container goes while all of these
    // still exist.
    ProviderContainer container{
        {wazoConfigDatasourceProvider.overrideWith(
             [this](Ref&) { return std::make_shared<WazoConfigRemoteDatasource>(*h.service); }),
         callSoundDatasourceProvider.overrideWith([this](Ref&) {
             // Copied into the inner lambda, so resolving the folder later does not reach back
             // into the fixture.
             const QString folder = temp.path();
             return std::make_shared<CallSoundRemoteDatasource>(*h.service,
                                                                [folder] { return folder; });
         }),
         callNumberDatasourceProvider.overrideWith(
             [this](Ref&) { return std::make_shared<CallNumberRemoteDatasource>(*h.service); }),
         pbxAudioGatewayFactoryProvider.overrideWithValue(PbxAudioGatewayFactory([this] {
             // Thrown before anything is appended, so players stays empty when creation fails.
             if (playerThrows) {
                 throw std::runtime_error("no media plug-in");
             }
             // The player runs on the same clock that the container was given, so one advance
             // moves both.
             auto player = std::make_shared<FakeAudioGateway>(h.time);
             player->loadFailure = playerLoadFailure;
             players.append(player);
             return std::shared_ptr<AudioGateway>(player);
         }))},
        &h.time};

    CloudPbxNotifier& pbx() { return container.read(cloudPbxProvider); }
    const CloudPbxState& state() { return pbx().state(); }
    PbxAudioPlaybackNotifier& playback() { return container.read(pbxAudioPlaybackProvider); }
    QString previews() const { return temp.path() + "/call_sounds"; }

    // Creates the file in the temporary folder and returns its full path. A second call with the
    // same name truncates and resizes the same file, which is how a test gets one path twice. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    QString file(const QString& name, qint64 size = 4) {
        QFile out(temp.path() + "/" + name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // Sparse: the size without writing the bytes.
        EXPECT_TRUE(out.resize(size));
        return out.fileName();
    }
    void advance(std::int64_t ms) { h.time.advance(ms); }
};

// Builds a server answer wrapped in "data". Without lastError the key is left out altogether
// rather than sent empty, so the tests can tell a missing reason from a given one.
QJsonObject config(const QString& status, const std::optional<QString>& lastError = {}) {
    QJsonObject json{{"id", "wz-1"}, {"host", "pbx.example"}, {"status", status}};
    if (lastError) {
        json.insert("last_error", *lastError);
    }
    return QJsonObject{{"data", json}};
}

// The blanks around the host and the password are deliberate: the tests expect the state to keep
// both exactly as typed.
const PbxServerConfig kTyped{" pbx.example ", "admin", " secret ", "tenant-1", "9"};

// A save runs setup, test and subscribe in that order and stops at the first one that does not
// succeed. The tests and subscribes columns count the requests this must produce: a refused setup
// gives 0 and 0, an inactive test 1 and 0, a refused subscribe 1 and 1.
TEST(CloudPbxSave, ChainFollowsTheServerAnswers) {
    const QJsonObject refused{{"message", "Bad credentials"}};
    struct Case {
        const char* what;
        int setupStatus;
        // The body of the test endpoint's reply. Its HTTP status is 200 in every row, so an
        // inactive connection has to be recognised by the "status" inside; the error is then
        // last_error, or "unexpected_error" when there is none.
        QJsonObject test;
        int subscribeStatus;
        int tests, subscribes;
        std::optional<QString> error;
        PbxSetupStep step;
    } const cases[] = {
        {"setup fails", 422, config("active"), 200, 0, 0, QString("Bad credentials"),
         PbxSetupStep::serverConfiguration},
        {"test inactive with last_error", 200, config("disabled", QString("PBX unreachable")), 200,
         1, 0, QString("PBX unreachable"), PbxSetupStep::serverConfiguration},
        {"test inactive without last_error", 200, config("disabled"), 200, 1, 0,
         QString("unexpected_error"), PbxSetupStep::serverConfiguration},
        {"subscribe fails", 200, config("active"), 422, 1, 1, QString("Bad credentials"),
         PbxSetupStep::serverConfiguration},
        {"all pass", 200, config("active"), 200, 1, 1, std::nullopt, PbxSetupStep::audioUpload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PbxFixture f;
        // Even an accepted setup answers "disabled", and the chain still goes on to the test, so
        // this first status must not be taken for a failure.
        f.h.backend.onJson("POST", "/wazo-config", c.setupStatus,
                           c.setupStatus == 200 ? config("disabled") : refused);
        f.h.backend.onJson("POST", "/wazo-config/test", 200, c.test);
        f.h.backend.onJson("POST", "/wazo-config/subscribe", c.subscribeStatus,
                           c.subscribeStatus == 200 ? config("active") : refused);
        // An empty object loads as "no configuration", which is a value without content and not an
        // error. That is what the page must still show when the setup is refused.
        f.h.backend.onJson("GET", "/wazo-config", 200, QJsonObject{});
        // The page behind the sheet watches the connection.
        const auto page = f.container.listen(wazoConfigProvider, [](const auto&) {});
        // The first load has to end before the save starts, so that what the page shows later
        // comes from the save and not from a late GET reply.
        ASSERT_TRUE(
            spinUntil([&] { return !f.container.read(wazoConfigProvider).state().isLoading(); }));
        // saveConfiguration takes no arguments and sends what the state holds, so the fields have
        // to be entered first.
        f.pbx().updateConfig(kTyped);
        runTask(f.pbx().saveConfiguration());
        EXPECT_EQ(f.h.backend.requestsTo("/wazo-config", "POST").size(), 1);
        EXPECT_EQ(f.h.backend.requestsTo("/wazo-config/test", "POST").size(), c.tests);
        EXPECT_EQ(f.h.backend.requestsTo("/wazo-config/subscribe", "POST").size(), c.subscribes);
        EXPECT_EQ(f.state().saveConfigError, c.error);
        EXPECT_FALSE(f.state().isSavingConfig);
        EXPECT_EQ(f.state().step, c.step);
        // The password leaves the session-long state once the server has it.
        EXPECT_EQ(f.state().config.adminPassword, c.error ? " secret " : "");
        EXPECT_EQ(f.state().config.host, kTyped.host);
        const auto& shown = f.container.read(wazoConfigProvider).state();
        ASSERT_TRUE(shown.hasValue());
        // The page follows the setup reply alone: with a failed test or subscribe the setup status
        // was still 200, so a configuration is shown although the save reports an error.
        EXPECT_EQ(shown.value().has_value(), c.setupStatus == 200);
    }
}

TEST(CloudPbxSave, BlankFieldSendsNothingAndARestartDropsLateReplies) {
    PbxFixture f;
    // A value made of blanks alone counts as missing. The save is called all the same, to show
    // that the notifier itself refuses and sends no request.
    f.pbx().updateConfig(kTyped.copyWith(std::nullopt, std::nullopt, "   "));
    EXPECT_FALSE(f.state().canSaveConfig());
    runTask(f.pbx().saveConfiguration());
    EXPECT_TRUE(f.h.backend.requests().isEmpty());

    // Null until the request arrives, which is what the wait below looks for. As a QPointer it
    // also turns null again if the responder is deleted, instead of dangling.
    QPointer<FakeHttpResponder> pendingTest;
    // The host here is "saved", while the test reply built by config() says "pbx.example". The
    // last check uses this difference to tell which of the two replies reached the page.
    f.h.backend.onJson("POST", "/wazo-config", 200,
                       QJsonObject{{"data", QJsonObject{{"id", "wz-1"}, {"host", "saved"}}}});
    f.h.backend.onDeferred("POST", "/wazo-config/test",
                           [&pendingTest](const FakeHttpRequest&, FakeHttpResponder* responder) {
                               pendingTest = responder;
                           });
    f.h.backend.onJson("GET", "/wazo-config", 200, QJsonObject{});
    const auto page = f.container.listen(wazoConfigProvider, [](const auto&) {});
    ASSERT_TRUE(
        spinUntil([&] { return !f.container.read(wazoConfigProvider).state().isLoading(); }));
    f.pbx().updateConfig(kTyped);
    // Started without waiting for its end, because the reply it depends on is sent further down.
    TaskResult<void> saving(f.pbx().saveConfiguration());
    ASSERT_TRUE(spinUntil([&] { return !pendingTest.isNull(); }));
    // Restarts while the test request is open. The "active" reply that follows would otherwise
    // lead on to subscribe; it must now leave the state at its defaults and send nothing more.
    f.pbx().startSetup();
    pendingTest->send(FakeHttpReply::json(200, config("active")));
    ASSERT_TRUE(spinUntil([&] { return saving.isDone(); }));
    EXPECT_EQ(f.state(), CloudPbxState{});
    EXPECT_TRUE(f.h.backend.requestsTo("/wazo-config/subscribe").isEmpty());
    // The setup reply came before the restart; the test's never reached the page.
    const auto& shown = f.container.read(wazoConfigProvider).state().value();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->host, "saved");
}

// Paths are taken in order. Files accepted before the first problem stay, and those after it are
// not added: a.wav, b.txt, c.mp3 leaves a.wav alone and names b.txt in the error.
TEST(CloudPbxFiles, AddStopsAtTheFirstProblem) {
    struct Case {
        const char* what;
        QList<QPair<QString, qint64>> files; // name and size; size -1: never made
        QStringList added;
        // Empty when no problem was met, which includes a repeated path: it is skipped without an
        // error. The size limit is inclusive: 10 * 1024 * 1024 = 10485760 bytes passes and
        // 10485761 is tooLarge. The extension is matched without regard to case, so big.WAV is
        // accepted.
        std::optional<PbxAudioError> error;
        QString errorFile;
    } const cases[] = {
        {"a.wav, b.txt, c.mp3",
         {{"a.wav", 4}, {"b.txt", 4}, {"c.mp3", 4}},
         {"a.wav"},
         PbxAudioError::invalidType,
         "b.txt"},
        {"exactly 10 MiB", {{"big.WAV", 10485760}}, {"big.WAV"}, std::nullopt, ""},
        {"one byte more",
         {{"ok.mp3", 1}, {"huge.mp3", 10485761}},
         {"ok.mp3"},
         PbxAudioError::tooLarge,
         "huge.mp3"},
        {"no extension", {{"README", 4}}, {}, PbxAudioError::invalidType, "README"},
        {"vanished before the size read",
         {{"gone.wav", -1}},
         {},
         PbxAudioError::readFailed,
         "gone.wav"},
        {"the same path twice", {{"x.wav", 4}, {"x.wav", 4}}, {"x.wav"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PbxFixture f;
        QStringList paths;
        for (const auto& [name, size] : c.files) {
            // For size -1 the path is built but no file is created. The .wav ending passes the
            // type check, so the failure comes from reading the size.
            paths.append(size < 0 ? f.temp.path() + "/" + name : f.file(name, size));
        }
        runTask(f.pbx().addAudioFiles(paths));
        QStringList added;
        for (const PbxAudioFile& file : f.state().audioFiles) {
            added.append(file.name);
        }
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(f.state().audioError, c.error);
        EXPECT_EQ(f.state().audioErrorFileName, c.errorFile);
    }
    // A pending file picked again adds and reports nothing.
    PbxFixture f;
    const QString path = f.file("a.wav");
    runTask(f.pbx().addAudioFiles({path}));
    // Has to be a copy: state() returns a reference, and comparing that with a later state() would
    // compare the object with itself.
    const CloudPbxState before = f.state();
    runTask(f.pbx().addAudioFiles({path}));
    EXPECT_EQ(f.state(), before);
    EXPECT_EQ(f.state().audioFiles.first().sizeBytes, 4);
    EXPECT_EQ(f.state().audioFiles.first().format, PbxAudioFormat::wav);
}

// Answers from its fields without opening a dialog. The extensions are recorded before a possible
// throw, and the two other operations return empty results because these tests do not need them.
class ScriptedPicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList(); }
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions) override {
        asked = extensions;
        // Thrown inside a coroutine, so the exception is kept in the returned task and comes out
        // where the caller awaits it.
        if (throws) {
            throw std::runtime_error("portal gone");
        }
        co_return picked;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QStringList asked;
    QList<PickedFile> picked;
    bool throws = false;
};

TEST(CloudPbxFiles, PickerOffersWavAndMp3AndAThrowIsAReadFailure) {
    PbxFixture f;
    auto picker = std::make_shared<ScriptedPicker>();
    FilePicker::install(picker);
    // The second entry has a name and a size but no path. It is dropped, and the file beside it is
    // still added.
    picker->picked = {{f.file("a.mp3"), "a.mp3", 4}, {QString(), "data-only.wav", 4}};
    runTask(f.pbx().pickAudioFiles());
    EXPECT_EQ(picker->asked, (QStringList{"wav", "mp3"}));
    ASSERT_EQ(f.state().audioFiles.size(), 1);
    EXPECT_EQ(f.state().audioFiles.first().name, "a.mp3");

    picker->throws = true;
    // Created just before the failing pick, so the single expected line belongs to that pick.
    DevLogCapture log;
    runTask(f.pbx().pickAudioFiles());
    EXPECT_EQ(f.state().audioError, PbxAudioError::readFailed);
    // The picker failed as a whole, so there is no file to name.
    EXPECT_EQ(f.state().audioErrorFileName, "");
    EXPECT_TRUE(log.lines.filter("CloudPbxNotifier: Audio file picker failed").size() == 1);
    // The picker is installed through a static function and would outlast this fixture, so it is
    // withdrawn before other tests run in the same process.
    FilePicker::install(nullptr);
}

// The last extension is cut, letters are lowered, and each character other than a to z, digits,
// hyphen and underscore becomes one underscore without merging: in "Main Menu (Two)" the blank and
// the bracket give two in a row. ".wav" has nothing before its dot, so the whole name is kept and
// the dot replaced.
TEST(CloudPbxFiles, SoundNames) {
    const QPair<QString, QString> cases[] = {
        {".wav", "_wav"},
        {"Intro.Final.mp3", "intro_final"},
        {"Main Menu (Two).MP3", "main_menu__two_"},
        {"hold-on_1.wav", "hold-on_1"},
        {"Ünïcode.wav", "_n_code"},
    };
    for (const auto& [file, name] : cases) {
        EXPECT_EQ(CloudPbxNotifier::soundNameOf(file), name) << file.toStdString();
    }
}

// First.wav succeeds and leaves the pending list, Second.wav is refused, and third.mp3 is not
// sent: two requests, with the refused and the unsent file still pending in their order.
TEST(CloudPbxFiles, UploadsOneAtATimeAndStopsAtTheFirstFailure) {
    PbxFixture f;
    f.h.backend.onJson("GET", "/call-sounds", 200, QJsonObject{{"data", QJsonArray{}}});
    f.h.backend.on("POST", "/call-sounds", [](const FakeHttpRequest& request) {
        // The sound name travels in the second part of the form, already converted, so Second.wav
        // arrives as "second". value(1) gives an empty part instead of failing when there are
        // fewer parts.
        const QString name = QString::fromUtf8(request.multipartParts().value(1).body);
        if (name == "second") {
            return FakeHttpReply::json(422, QJsonObject{{"message", "Too long"}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"name", name}}}});
    });
    // The library must be loaded before the upload, because a new sound is written only into a
    // loaded list. Otherwise "first" would not appear in the last check.
    const auto library = f.container.listen(callSoundsProvider, [](const auto&) {});
    ASSERT_TRUE(spinUntil([&] { return f.container.read(callSoundsProvider).state().hasValue(); }));
    runTask(
        f.pbx().addAudioFiles({f.file("First.wav"), f.file("Second.wav"), f.file("third.mp3")}));
    const auto done = runTask(f.pbx().uploadAudio(true));
    // Two answers in one: the optional belongs to runTask, the bool inside it is the result of
    // uploadAudio.
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(*done);
    EXPECT_EQ(f.h.backend.requestsTo("/call-sounds", "POST").size(), 2);
    QStringList left;
    for (const PbxAudioFile& file : f.state().audioFiles) {
        left.append(file.name);
    }
    EXPECT_EQ(left, (QStringList{"Second.wav", "third.mp3"}));
    EXPECT_EQ(f.state().audioApiError, "Too long");
    EXPECT_FALSE(f.state().isUploadingAudio);
    EXPECT_EQ(f.state().step, PbxSetupStep::serverConfiguration);
    EXPECT_EQ(f.container.read(callSoundsProvider).state().value(),
              (QList<CallSound>{{"first", false}}));
}

TEST(PbxProviders, MirrorsWriteOnlyIntoALoadedListAndFailuresBecomeErrors) {
    PbxFixture f;
    QPointer<FakeHttpResponder> pending;
    f.h.backend.onDeferred(
        "GET", "/call-sounds",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    f.h.backend.onJson("GET", "/wazo-config", 500, QJsonObject{{"message", "PBX service down"}});
    const auto library = f.container.listen(callSoundsProvider, [](const auto&) {});
    const auto page = f.container.listen(wazoConfigProvider, [](const auto&) {});
    CallSoundsNotifier& sounds = f.container.read(callSoundsProvider);
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    // Comes while the list is still loading and has to be dropped. If it were written, a list
    // holding one sound would pass for the loaded library.
    sounds.add({"early", false});
    pending->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "intro"}}}}}));
    ASSERT_TRUE(spinUntil([&] { return sounds.state().hasValue(); }));
    EXPECT_EQ(sounds.state().value(), (QList<CallSound>{{"intro", false}}));
    // Removing a name that is not in the list leaves the list as it was.
    sounds.remove("absent");
    EXPECT_EQ(sounds.state().value(), (QList<CallSound>{{"intro", false}}));
    sounds.add({"menu", true});
    sounds.remove("intro");
    EXPECT_EQ(sounds.state().value(), (QList<CallSound>{{"menu", true}}));

    // Held by reference, so the wait below sees the state change in place. The message of the 500
    // reply is expected as the error's own message.
    const auto& connection = f.container.read(wazoConfigProvider).state();
    ASSERT_TRUE(spinUntil([&] { return connection.hasError(); }));
    EXPECT_EQ(connection.error().message, "PBX service down");
}

TEST(CloudPbxSounds, RemoveRunsOnceAtATimeAndClearsTheRouting) {
    PbxFixture f;
    QPointer<FakeHttpResponder> pending;
    // The pattern matches a DELETE for either name, so a second removal that got through would be
    // recorded too.
    f.h.backend.onDeferred(
        "DELETE", "/call-sounds/{name}",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    f.h.backend.onJson("GET", "/call-sounds", 200,
                       QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "menu"}},
                                                       QJsonObject{{"name", "x"}}}}});
    // "menu" is used twice, as the greeting and as the announcement of route 1, because removing
    // the sound treats the two uses differently.
    f.h.backend.onJson(
        "GET", "/call-numbers", 200,
        QJsonObject{
            {"data",
             QJsonArray{QJsonObject{
                 {"id", "cn-1"},
                 {"did_number", "0945"},
                 {"ivr", QJsonObject{{"greeting_sound", "menu"}}},
                 {"routes", QJsonArray{QJsonObject{
                                {"digit", "1"},
                                {"announcement_sound", "menu"},
                                {"members", QJsonArray{QJsonObject{{"user_id", "u1"}}}}}}}}}}});
    const auto library = f.container.listen(callSoundsProvider, [](const auto&) {});
    const auto editor = f.container.listen(ivrFlowProvider, [](const auto&) {});
    // Both providers have to be loaded first, or the removal would have no list and no routes to
    // change.
    ASSERT_TRUE(spinUntil([&] {
        return f.container.read(callSoundsProvider).state().hasValue() &&
               f.container.read(ivrFlowProvider).state().hasValue();
    }));
    TaskResult<void> first(f.pbx().removeSound("menu"));
    // Starts while the first removal waits for its reply. It must end at once without a request,
    // and removingSoundName must keep "menu".
    TaskResult<void> second(f.pbx().removeSound("x"));
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    EXPECT_EQ(f.state().removingSoundName, "menu");
    EXPECT_TRUE(second.isDone());
    pending->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_EQ(f.h.backend.requestsTo("/call-sounds/menu", "DELETE").size(), 1);
    EXPECT_TRUE(f.h.backend.requestsTo("/call-sounds/x", "DELETE").isEmpty());
    EXPECT_FALSE(f.state().removingSoundName.has_value());
    EXPECT_EQ(f.container.read(callSoundsProvider).state().value(),
              (QList<CallSound>{{"x", false}}));
    const IvrFlowState& flow = f.container.read(ivrFlowProvider).state().value();
    // The greeting keeps the removed name, while the route's announcement is cleared.
    EXPECT_EQ(flow.greetingSound, "menu");
    EXPECT_FALSE(flow.routes.first().audioId.has_value());
}

TEST(CloudPbxDisconnect, PressedTwiceSendsOneRequestAndResets) {
    PbxFixture f;
    QPointer<FakeHttpResponder> pending;
    f.h.backend.onDeferred(
        "POST", "/wazo-config/disconnect",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    // Moves the state away from its defaults, so that the comparison with a fresh CloudPbxState at
    // the end proves a reset.
    f.pbx().selectTab(PbxConnectedTab::callRouting);
    TaskResult<bool> first(f.pbx().disconnect());
    TaskResult<bool> second(f.pbx().disconnect());
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    // Finished before any reply was sent, so the second press was turned away by the notifier and
    // did not wait for the first.
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get());
    pending->send(FakeHttpReply::json(200, config("disabled")));
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_TRUE(first.get());
    EXPECT_EQ(f.h.backend.requestsTo("/wazo-config/disconnect").size(), 1);
    EXPECT_EQ(f.state(), CloudPbxState{});
    // This test does not listen to wazoConfigProvider, and disconnecting must not bring it to
    // life. exists is asked because read would create it.
    EXPECT_FALSE(f.container.exists(wazoConfigProvider)) << "a write created the provider";
}

// Plays on the fake player: load takes 100 ms of virtual time.
struct PlaybackFixture : PbxFixture {
    PlaybackFixture() {
        h.backend.on("GET", "/call-sounds/{name}/audio", [this](const FakeHttpRequest& r) {
            FakeHttpReply reply =
                FakeHttpReply::bytes(200, "RIFF" + r.param("name").toUtf8(), "audio/wav");
            // Checked for each request, so a test can hold one download and let the next one
            // through.
            if (holdDownloads) {
                reply.after(std::chrono::milliseconds(300));
            }
            return reply;
        });
        watching = container.listen(pbxAudioPlaybackProvider, [](const PbxPlaybackState&) {});
    }
    // Runs a toggle through the download and the player's 100 ms load.
    void play(const QString& key, std::optional<QString> localPath = std::nullopt) {
        // The first wait ends when the toggle has finished, as after a failed download, or when
        // the key is shown as playing. The clock moves only after that, since 100 ms spent before
        // the load had begun would not count towards it. The waits are not asserted here; the
        // callers check the resulting state.
        TaskResult<void> toggling(playback().toggle(key, localPath));
        spinUntil([&] { return toggling.isDone() || playback().state().playingName == key; });
        advance(100);
        spinUntil([&] { return toggling.isDone(); });
    }
    // Counts requests, so a download whose result was dropped is included.
    int downloads(const QString& key) {
        return int(h.backend.requestsTo("/call-sounds/" + key + "/audio").size());
    }
    bool holdDownloads = false;
    // A member of the derived struct, so it is released before the container in the base is
    // destroyed. Replacing it with an empty subscription lets the playback provider go.
    ProviderSubscription watching;
};

TEST(PbxPlayback, PlaysDownloadsOnceAndSwitches) {
    PlaybackFixture f;
    f.play("a");
    // The second value is the key being played, the third the progress and the fourth the error.
    // Progress is 0.0 and not empty as soon as something plays.
    EXPECT_EQ(f.playback().state(), (PbxPlaybackState{std::nullopt, "a", 0.0, std::nullopt}));
    ASSERT_EQ(f.players.size(), 1);
    EXPECT_EQ(f.players[0]->calls,
              (QStringList{"setFilePath " + f.previews() + "/a.wav", "resume"}));

    // Progress: nothing before a duration, clamped after it.
    f.players[0]->playedTo(500);
    EXPECT_EQ(f.playback().state().progress, 0.0);
    // With a length of 2000 ms, 500 / 2000 gives 0.25, while 2600 / 2000 = 1.3 is held at 1.0.
    f.players[0]->learnedLength(2000);
    f.players[0]->playedTo(500);
    EXPECT_EQ(f.playback().state().progress, 0.25);
    f.players[0]->playedTo(2600);
    EXPECT_EQ(f.playback().state().progress, 1.0);

    // B while A plays: A stops, B loads and plays; the same single player.
    f.play("b");
    EXPECT_EQ(f.playback().state().playingName, "b");
    EXPECT_EQ(f.players.size(), 1);
    EXPECT_TRUE(f.players[0]->calls.contains("stop"));

    // A again after it finished: no second download.
    f.players[0]->playedToTheEnd();
    EXPECT_EQ(f.playback().state(), PbxPlaybackState{});
    f.play("a");
    EXPECT_EQ(f.playback().state().playingName, "a");
    EXPECT_EQ(f.downloads("a"), 1);
    EXPECT_EQ(f.downloads("b"), 1);

    // A pending file plays from its path without a request.
    const QString local = f.file("pending.wav");
    // A pending file has no server name yet, so its path serves as the key as well as the source.
    f.play(local, local);
    EXPECT_EQ(f.playback().state().playingName, local);
    // One download each for "a" and "b"; the local file added none.
    EXPECT_EQ(f.h.backend.requests().size(), 2);
}

TEST(PbxPlayback, StopDuringTheDownloadDropsItsResult) {
    PlaybackFixture f;
    f.holdDownloads = true;
    TaskResult<void> toggling(f.playback().toggle("a"));
    EXPECT_EQ(f.playback().state().loadingName, "a");
    // A second toggle of the key that is loading means stop. The state is cleared at once, without
    // waiting for the held reply.
    runTask(f.playback().toggle("a"));
    EXPECT_EQ(f.playback().state(), PbxPlaybackState{});
    // Only when the first toggle has ended has its late reply been dealt with, so the state is
    // checked again after this wait.
    ASSERT_TRUE(spinUntil([&] { return toggling.isDone(); }));
    EXPECT_EQ(f.playback().state(), PbxPlaybackState{});
    EXPECT_TRUE(f.players.isEmpty()) << "nothing was to play";
    // Not remembered: pressing again downloads again.
    f.holdDownloads = false;
    f.play("a");
    EXPECT_EQ(f.downloads("a"), 2);
    EXPECT_EQ(f.playback().state().playingName, "a");
}

// Covers a player that cannot be created, one that cannot load and a refused download. The first
// two give the general "unexpected_error" and one log line; the 404 gives its own message and no
// such line.
TEST(PbxPlayback, FailuresReachTheStateAndDisposalCleansUp) {
    struct Case {
        const char* what;
        bool playerThrows;
        QString loadFailure;
        const char* key;
        QString error;
    } const cases[] = {
        {"no plug-in", true, {}, "a", "unexpected_error"},
        {"no device", false, "no audio device", "a", "unexpected_error"},
        {"a 404 download", false, {}, "missing", ExceptionHandler::notFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaybackFixture f;
        // The fixture's {name} pattern also matches this path. The 404 row depends on this answer
        // being the one used for "missing".
        f.h.backend.onJson("GET", "/call-sounds/missing/audio", 404, QJsonObject{});
        f.playerThrows = c.playerThrows;
        f.playerLoadFailure = c.loadFailure;
        DevLogCapture log;
        f.play(c.key);
        EXPECT_EQ(f.playback().state(),
                  (PbxPlaybackState{std::nullopt, std::nullopt, std::nullopt, c.error}));
        EXPECT_EQ(log.lines.filter("PbxAudioPlaybackNotifier: Recording playback failed").size(),
                  c.error == "unexpected_error" ? 1 : 0);
        f.playback().clearError();
        EXPECT_EQ(f.playback().state(), PbxPlaybackState{});
    }
    PlaybackFixture f;
    f.play("a");
    // Confirms that the preview is there, so that its absence at the end shows a removal.
    ASSERT_TRUE(QFileInfo::exists(f.previews() + "/a.wav"));
    // Changing the tab stops the playback but keeps its provider, which goes only when the
    // subscription is dropped below.
    f.pbx().selectTab(PbxConnectedTab::callRouting);
    EXPECT_EQ(f.playback().state(), PbxPlaybackState{});
    const std::shared_ptr<FakeAudioGateway> player = f.players[0];
    f.watching = ProviderSubscription();
    // Disposal does not happen at the moment the subscription is dropped; it needs the virtual
    // clock to move.
    f.advance(1);
    EXPECT_FALSE(f.container.exists(pbxAudioPlaybackProvider));
    EXPECT_TRUE(player->disposed);
    EXPECT_FALSE(QFileInfo::exists(f.previews()));
}

// Takes members before audio, the reverse of IvrRoute's own order, so that the many routes without
// an announcement can leave it out.
IvrRoute route(int id, const QString& key, QStringList members = {},
               std::optional<QString> audio = std::nullopt) {
    return IvrRoute{id, key, audio, members};
}

TEST(IvrFlow, DerivedValues) {
    // Each editable value has a saved twin, and both start equal here. Every row edits a fresh
    // copy, so the rows do not affect one another.
    IvrFlowState saved;
    saved.callNumberId = "cn-1";
    saved.didNumber = saved.savedDidNumber = "0945";
    saved.greetingSound = saved.savedGreetingSound = "welcome";
    saved.routes = saved.savedRoutes = {route(0, "1", {"u1"})};
    struct Case {
        const char* what;
        std::function<void(IvrFlowState&)> edit;
        // Needs a change, a number, a greeting, no duplicate keys and no save in progress.
        // Unfinished routes block it too: a key without members, or an announcement without key
        // and members. A wholly blank route does not count.
        bool canSave;
        QSet<QString> duplicates;
        // Blanks around the number and wholly blank routes are ignored, but a route's id is
        // compared: replacing route 0 by route 5 with the same key and members is a change.
        bool hasChanges;
    } const cases[] = {
        {"as loaded", [](IvrFlowState&) {}, false, {}, false},
        {"a blank after the number", [](IvrFlowState& s) { s.didNumber += " "; }, false, {}, false},
        {"a new blank route",
         [](IvrFlowState& s) { s.routes.prepend(route(1, "")); },
         false,
         {},
         false},
        {"key typed and typed back",
         [](IvrFlowState& s) { s.routes[0].keyPress = "1"; },
         false,
         {},
         false},
        {"a second route",
         [](IvrFlowState& s) { s.routes.append(route(1, "2", {"u2"})); },
         true,
         {},
         true},
        {"keys 1 and 1 and a blank",
         [](IvrFlowState& s) {
             // Keys are compared without outer blanks, so " 1 " collides with the loaded "1". The
             // blank key added next is not a duplicate of anything.
             s.routes.append(route(1, " 1 ", {"u2"}));
             s.routes.append(route(2, ""));
         },
         false,
         {"1"},
         true},
        {"a key without members",
         [](IvrFlowState& s) { s.routes.append(route(1, "2")); },
         false,
         {},
         true},
        {"only an announcement",
         [](IvrFlowState& s) { s.routes.append(route(1, "", {}, QString("menu"))); },
         false,
         {},
         true},
        {"removed and re-added alike",
         [](IvrFlowState& s) { s.routes = {route(5, "1", {"u1"})}; },
         true,
         {},
         true},
        {"no greeting",
         [](IvrFlowState& s) {
             s.greetingSound.reset();
             // With the number edited there is a change to save, so the refusal comes from the
             // missing greeting.
             s.didNumber = "1";
         },
         false,
         {},
         true},
        {"an empty number", [](IvrFlowState& s) { s.didNumber = "  "; }, false, {}, true},
        {"saving",
         [](IvrFlowState& s) {
             // Without an edit canSave would be false anyway; the new number makes isSaving the
             // reason.
             s.didNumber = "1";
             s.isSaving = true;
         },
         false,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IvrFlowState state = saved;
        c.edit(state);
        EXPECT_EQ(state.canSave(), c.canSave);
        EXPECT_EQ(state.duplicateKeys(), c.duplicates);
        EXPECT_EQ(state.hasChanges(), c.hasChanges);
        for (const QString& key : c.duplicates) {
            EXPECT_TRUE(state.isDuplicateKey(" " + key));
        }
    }
    IvrFlowState state = saved;
    // Passing nullopt to copyWith keeps the field: the id stays "cn-1" and the greeting "welcome",
    // so the copy equals the original.
    EXPECT_EQ(state.copyWith({.callNumberId = std::nullopt, .greetingSound = std::nullopt}), saved);
    // The final true clears the announcement and wins over the new value "n" passed in the same
    // call.
    EXPECT_FALSE(route(0, "1", {}, QString("m")).copyWith("2", QString("n"), {}, true).audioId);
}

// The first save creates the call number and takes over the id from the reply; the next save uses
// that id and becomes an update. Between the two, an edit made while the first request is open
// must survive its reply.
TEST(IvrFlow, CreatesThenUpdatesAndKeepsEditsMadeWhileSaving) {
    PbxFixture f;
    f.h.backend.onJson("GET", "/call-numbers", 200, QJsonObject{{"data", QJsonArray{}}});
    QPointer<FakeHttpResponder> pending;
    f.h.backend.onDeferred(
        "POST", "/call-numbers",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    f.h.backend.onJson("POST", "/call-numbers/{id}", 200,
                       QJsonObject{{"data", QJsonObject{{"id", "cn-9"}}}});
    const auto editor = f.container.listen(ivrFlowProvider, [](const auto&) {});
    IvrFlowNotifier& flow = f.container.read(ivrFlowProvider);
    flow.addRoute();
    EXPECT_FALSE(flow.state().hasValue()) << "an edit before the load";
    ASSERT_TRUE(spinUntil([&] { return flow.state().hasValue(); }));
    EXPECT_EQ(flow.state().value(), IvrFlowState{});
    flow.updateDidNumber(" 0945 ");
    flow.updateGreeting(QString("welcome"));
    // Setting no greeting leaves the earlier choice in place, as "welcome" in the request body
    // shows.
    flow.updateGreeting(std::nullopt);
    flow.addRoute();
    flow.addRoute();
    // New routes go on top, so the second one added stands first and has id 1. The updates below
    // address a route by this id, not by its position.
    const int top = flow.state().value().routes.first().id;
    EXPECT_EQ(top, 1);
    flow.updateRouteKey(top, "1");
    flow.updateRouteMembers(top, {"u1"});
    flow.updateRouteAudio(top, QString("menu"));
    TaskResult<bool> first(flow.save());
    EXPECT_TRUE(flow.state().value().isSaving);
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    // Typed after the request was built. When the reply comes, the saved number must be the one
    // sent, "0945", and the field must keep "0946", which leaves a change still to be saved.
    flow.updateDidNumber("0946");
    pending->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"id", "cn-9"}, {"last_error", "PBX sync"}}}}));
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    // The last_error in the reply does not fail the save; it is passed on as syncWarning.
    EXPECT_TRUE(first.get());
    // Refers to the notifier's own state, so it is used up to the next save, after which the state
    // is read afresh.
    const IvrFlowState& saved = flow.state().value();
    EXPECT_EQ(saved.callNumberId, "cn-9");
    EXPECT_EQ(saved.savedDidNumber, "0945");
    EXPECT_EQ(saved.didNumber, "0946");
    EXPECT_EQ(saved.syncWarning, "PBX sync");
    EXPECT_EQ(saved.routes.size(), 2) << "the blank route stays on screen";
    EXPECT_TRUE(saved.hasChanges());
    // The exact body: the number is sent without its outer blanks, and the route left blank is not
    // sent although it stays in the list.
    EXPECT_EQ(f.h.backend.requestsTo("/call-numbers", "POST")[0].body,
              R"({"did_number":"0945","greeting_sound":"welcome","routes":[{"digit":"1",)"
              R"("announcement_sound":"menu","user_ids":["u1"]}]})");

    const auto second = runTask(flow.save());
    EXPECT_TRUE(second && *second);
    ASSERT_EQ(f.h.backend.requestsTo("/call-numbers/cn-9", "POST").size(), 1);
    // The second reply carries no last_error, so the earlier warning has to go.
    EXPECT_FALSE(flow.state().value().syncWarning.has_value());
    EXPECT_FALSE(flow.state().value().hasChanges());
    // value_or(true) makes a save that gave no result fail this check as well, so only a plain
    // false passes.
    EXPECT_FALSE(runTask(flow.save()).value_or(true)) << "nothing changed";
}

} // namespace
