/*
 * Checks how a profile is read, saved and refreshed, from the repository and the notifiers down to
 * the requests that reach the fake backend. A test calls start first, scripts the replies and then
 * acts through container_; the outcome is judged by provider state and by the recorded requests.
 * Tests that follow the profile's state hold a subscription while they read it. The waits between
 * repeated saves run on the harness's clock, which the first test advances by hand.
 */
#include "profile_harness.h"

#include "core/network/exception_handler.h"
#include "core/socket/families/account_socket_ports.h"
#include "features/profile/presentation/providers/remove_device_notifier.h"

#include <QFile>

namespace {

// Sent with status 422, this message makes a save repeat. The same status with another message
// ends the save at once.
QJsonObject notCompleted() {
    return {{"message", "upload_not_completed"}};
}

} // namespace

TEST_F(ProfileTest, ASaveRepeatsWhileTheUploadSettlesWithinEachWaitsRange) {
    // draw picks the length of a wait within its range: returning 0 gives 250, 500 and 1000 ms,
    // returning its argument gives twice as much. Three waits belong to a run of four attempts,
    // whether or not the last one succeeds.
    struct Case {
        const char* name;
        int refusals;
        std::function<std::int64_t(std::int64_t)> draw;
        std::vector<std::int64_t> waits;
        bool succeeds;
    };
    const Case cases[] = {
        {"three refusals, shortest waits",
         3,
         [](std::int64_t) { return 0; },
         {250, 500, 1000},
         true},
        {"three refusals, longest waits",
         3,
         [](std::int64_t max) { return max; },
         {500, 1000, 2000},
         true},
        {"four refusals end in the failure",
         4,
         [](std::int64_t max) { return max; },
         {500, 1000, 2000},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case starts over with its own draw, and the handler is registered again because it
        // refers to served and c of the current round.
        start({}, c.draw);
        int served = 0;
        h_.backend.on("POST", kProfilePath, [&](const FakeHttpRequest&) {
            return ++served <= c.refusals
                       ? FakeHttpReply::json(422, notCompleted())
                       : FakeHttpReply::json(200, profileReply(profileUser("Aung Min Thu")));
        });
        // Capturing starts before the save, so the line about the first wait isn't missed.
        DevLogCapture log;
        TaskResult<Result<User>> result(
            container_->read(profileRepositoryProvider)
                ->updateProfile(QStringLiteral("Aung Min Thu"), QStringLiteral("up-1")));
        // In round i a single timer must be pending, due in exactly the expected wait, with i + 1
        // requests already made, since the first goes out without a wait. Advancing the clock by
        // that wait releases the next attempt.
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            ASSERT_TRUE(waitForOnlyTimerDueIn(h_.time, c.waits[i])) << i;
            EXPECT_EQ(served, int(i) + 1);
            h_.time.advance(c.waits[i]);
        }
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
        EXPECT_EQ(served, 4) << "at most four attempts";
        EXPECT_EQ(result.get().isSuccess(), c.succeeds);
        if (!c.succeeds) {
            EXPECT_EQ(result.get().error(), QStringLiteral("upload_not_completed"));
        }
        EXPECT_TRUE(log.lines.contains(
            QStringLiteral("UploadSettleRetry: /users/profile: upload not registered yet — "
                           "retrying in %1ms (attempt 1)")
                .arg(c.waits[0])))
            << log.lines.join('\n').toStdString();
    }
}

TEST_F(ProfileTest, OtherRefusalsAreNotRepeatedAndTheBodyNamesTheUploadOnlyWhenGiven) {
    start();
    h_.backend.onJson("POST", kProfilePath, 422, QJsonObject{{"message", "name_too_long"}});
    auto refused = runTask(container_->read(profileRepositoryProvider)
                               ->updateProfile(QStringLiteral("A"), QStringLiteral("up-9")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), QStringLiteral("name_too_long"));
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(h_.backend.requestsTo(kProfilePath, "POST").first().jsonObject(),
              (QJsonObject{{"name", "A"}, {"upload_id", "up-9"}}));

    // An empty upload id has to leave the key out of the body, not send it as an empty string.
    // last picks this request, because the refused one is still on record.
    h_.backend.onJson("POST", kProfilePath, 200, profileReply(profileUser("B")));
    auto saved = runTask(container_->read(profileRepositoryProvider)->updateProfile("B", ""));
    ASSERT_TRUE(saved && saved->isSuccess());
    EXPECT_EQ(h_.backend.requestsTo(kProfilePath, "POST").last().jsonObject(),
              (QJsonObject{{"name", "B"}}));
}

TEST_F(ProfileTest, AReplyWithoutADataObjectIsNoProfileAndItsReadersKeepWorking) {
    // The status is 200 in all three cases; what they lack is an object under data.
    const std::vector<std::pair<const char*, QJsonValue>> bodies{
        {"data null", QJsonObject{{"data", QJsonValue()}}},
        {"data missing", QJsonObject{{"message", "ok"}}},
        {"data a list", QJsonObject{{"data", QJsonArray{1}}}},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        start();
        h_.backend.onJson("GET", kProfilePath, 200, body);
        auto read = runTask(container_->read(profileRepositoryProvider)->getProfile());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->error(), QString::fromLatin1(ExceptionHandler::somethingWentWrong));
        // The repository reports an error, but the provider turns it into a value of nullopt, so
        // its watchers see no profile instead of a failure. Capturing begins after the direct
        // read, so the single line comes from the provider's own read.
        DevLogCapture log;
        ProviderSubscription watching = watchProfile();
        ASSERT_TRUE(profileState().hasValue());
        EXPECT_FALSE(profileState().hasError());
        EXPECT_EQ(profileState().value(), std::nullopt);
        EXPECT_TRUE(log.lines.filter("fetchProfileProvider error: Something went wrong").size() ==
                    1)
            << log.lines.join('\n').toStdString();
    }
}

TEST_F(ProfileTest, AMissingActiveCountsAsActiveAndDevicesWithoutDetailsStillRead) {
    start();
    // The device carries just an id, and active is taken out of the user below. Reading has to
    // fill the gaps: active is true, isCurrent false, os and location stay empty.
    QJsonObject user = profileUser("Aung Min Thu", QJsonArray{QJsonObject{{"id", "d9"}}});
    user.remove("active");
    serveProfile(user);
    ProviderSubscription watching = watchProfile();
    ASSERT_TRUE(profileState().hasValue() && profileState().value());
    const User& read = *profileState().value();
    EXPECT_TRUE(read.active);
    ASSERT_EQ(read.activeDevices.size(), 1);
    EXPECT_FALSE(read.activeDevices.first()->isCurrent);
    EXPECT_FALSE(read.activeDevices.first()->os);
    EXPECT_FALSE(read.activeDevices.first()->location);
}

TEST_F(ProfileTest, ASavedProfileReachesTheSessionEncryptedAndNoPlainCopyIsWritten) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    // Reads keep answering with the old name, so the new name in the session has to come from the
    // reply to the save.
    h_.backend.onJson("POST", kProfilePath, 200, profileReply(profileUser("Aung Min")));
    ProviderSubscription watching = watchProfile();
    ProfileUpdateNotifier& notifier = container_->read(profileUpdateProvider);
    auto saved = runTask(notifier.updateProfile(QStringLiteral("Aung Min")));
    ASSERT_TRUE(saved && *saved);
    EXPECT_EQ(container_->read(sessionProvider).state().user->name, "Aung Min");
    EXPECT_TRUE(notifier.state().isSuccess);
    ASSERT_TRUE(notifier.state().updatedUser);
    EXPECT_EQ(notifier.state().updatedUser->name, "Aung Min");
    EXPECT_FALSE(prefs_->containsKey(QStringLiteral("current_user")));
    QFile stored(dirs_.filePath(QStringLiteral("prefs.json")));
    // The file may not exist, and then there is no stored text to search.
    if (stored.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(stored.readAll().contains("aungminthu@shwepyitrading.com.mm"))
            << "the e-mail is never stored in the clear";
    }
}

TEST_F(ProfileTest, APhotoGoesUpAsAUserProfileUploadThenTheSaveNamesIt) {
    start();
    ScriptedUploadServer server(h_.backend);
    h_.backend.onJson("POST", kProfilePath, 200, profileReply(profileUser("Aung")));
    ProfileUpdateNotifier& notifier = container_->read(profileUpdateProvider);
    // The listener records isLoading at each state change. Exactly one true and one false means
    // that loading doesn't drop between the end of the upload and the start of the save.
    std::vector<bool> loading;
    ProviderSubscription states =
        container_->listen(profileUpdateProvider,
                           [&](const ProfileUpdateState& s) { loading.push_back(s.isLoading); });
    auto saved = finish(notifier.uploadPhoto(writeImage("me.png"), QStringLiteral("Aung")));
    ASSERT_TRUE(saved.isDone() && saved.get());
    const auto inits = h_.backend.requestsTo(UploadWiring::initPath);
    ASSERT_EQ(inits.size(), 1);
    EXPECT_EQ(inits.first().jsonObject().value("type").toString(), "user_profile");
    ASSERT_EQ(posts(), 1);
    // The test doesn't pass up-1 to the notifier, so the id in the body must come from the upload
    // that has just finished.
    EXPECT_EQ(h_.backend.requestsTo(kProfilePath, "POST").first().jsonObject(),
              (QJsonObject{{"name", "Aung"}, {"upload_id", "up-1"}}));
    EXPECT_EQ(loading, (std::vector<bool>{true, false}))
        << "loading from the upload's start until the save ends";
}

TEST_F(ProfileTest, AFailedOrMissingUploadNeverPosts) {
    start();
    ScriptedUploadServer server(h_.backend);
    server.uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(422, QJsonObject{{"failed_reason", "extension_blocked"}});
    };
    ProfileUpdateNotifier& notifier = container_->read(profileUpdateProvider);
    // The first file exists and is refused by the server, the second was never written. Both have
    // to end with an error and loading off; the count after the loop covers the two runs together.
    for (const QString& file : {writeImage("me.png"), dirs_.filePath("gone.png")}) {
        SCOPED_TRACE(file.toStdString());
        auto saved = finish(notifier.uploadPhoto(file, QStringLiteral("Aung")));
        ASSERT_TRUE(saved.isDone());
        EXPECT_FALSE(saved.get());
        EXPECT_TRUE(notifier.state().error);
        EXPECT_FALSE(notifier.state().isLoading);
    }
    EXPECT_EQ(posts(), 0);
}

TEST_F(ProfileTest, ADeviceSignOutReadsTheProfileAgainAndAMissingDeviceFails) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    h_.backend.onJson("DELETE", QStringLiteral("/users/devices/d2"), 200,
                      QJsonObject{{"message", "Device removed."}});
    h_.backend.onJson("DELETE", QStringLiteral("/users/devices/d404"), 404, QJsonObject{});
    ProviderSubscription watching = watchProfile();
    ProviderSubscription removing = container_->listen(removeDeviceProvider, [] {});
    RemoveDeviceNotifier& notifier = container_->read(removeDeviceProvider);
    // Taken before the failing calls. They must not read the profile, so the last check can ask
    // for exactly one further read.
    const int before = gets();

    finish(notifier.removeDevice(QStringLiteral("d404")));
    EXPECT_EQ(notifier.state().error, QString::fromLatin1(ExceptionHandler::notFound));
    EXPECT_FALSE(notifier.state().isSuccess);
    EXPECT_EQ(gets(), before) << "a failed sign-out reads nothing again";

    const qsizetype sent = h_.backend.requests().size();
    finish(notifier.removeDevice(QString()));
    EXPECT_TRUE(notifier.state().error);
    EXPECT_EQ(h_.backend.requests().size(), sent) << "no request for an empty id";

    finish(notifier.removeDevice(QStringLiteral("d2")));
    EXPECT_TRUE(notifier.state().isSuccess);
    EXPECT_FALSE(notifier.state().isLoading);
    // The new read may still be running when removeDevice ends, so the count and the end of
    // loading are waited for.
    EXPECT_TRUE(spinUntil([&] { return gets() == before + 1 && !profileState().isLoading(); }));
}

TEST_F(ProfileTest, TheProfileAnnouncementMakesEveryReaderFetchAgain) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    ProviderSubscription watching = watchProfile();
    const int before = gets();
    // Changing the reply alone doesn't reach the provider; invalidateProfile has to trigger the
    // read. Waiting for the count alone would be too early, because a request can be recorded
    // before its reply has become the provider's value.
    serveProfile(profileUser("Aung Min"));
    container_->read(profileSocketPortProvider)->invalidateProfile();
    ASSERT_TRUE(spinUntil([&] { return gets() == before + 1 && !profileState().isLoading(); }));
    ASSERT_TRUE(profileState().value());
    EXPECT_EQ(profileState().value()->name, "Aung Min");
}
