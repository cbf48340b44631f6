/*
 * Follows a device id through DeviceRepositoryImpl: asked of the plug-in over the channel, kept in
 * preferences, and generated when neither source has one. DeviceWorld plays the plug-in and can
 * answer, fail or hold its replies, and its virtual clock drives the time-out. A restart is played
 * by restartPrefs() plus a new repository, since a repository keeps the id it has resolved. Log
 * lines are checked too, as they tell which source won.
 */
#include "dev_log_capture.h"
#include "device_test_support.h"

#include "quib_udid_plugin.h"
#include "udid_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString kPlatformId =
    QStringLiteral("5f2b8c0e9a7d4e1fb3c6a8d0e2f4b6a81c3e5f7092b4d6e8fa1c3e5b7d9f0a2c");

// QString::fromLatin1 is enough here, as toHex() yields plain ASCII digits.
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool containsLine(const QStringList& lines, const QString& line) {
    return lines.contains(line);
}

} // namespace

TEST(DeviceRepository, TheRealPluginsIdentifierIsStoredOnFirstStartAndKeptAfterARestart) {
    DeviceWorld world;
    QDir machine(world.dirs.filePath(QStringLiteral("machine")));
    // QFile::open does not create missing folders, so etc has to exist before the file is written.
    machine.mkpath(QStringLiteral("etc"));
    QFile machineId(machine.filePath(QStringLiteral("etc/machine-id")));
    ASSERT_TRUE(machineId.open(QIODevice::WriteOnly));
    // The file ends in a newline but the expected hash is taken over the 32 digits alone, so the
    // plug-in has to trim what it reads.
    machineId.write("0123456789abcdef0123456789abcdef\n");
    machineId.close();
    // This puts the real plug-in on the world's messenger in place of the counting handler, so
    // world.calls says nothing in this test.
    QuibUdidPlugin::registerWithMessenger(
        &world.messenger,
        std::make_shared<QuibUdidPlugin>(
            std::make_unique<UdidFile>(world.dirs.filePath(QStringLiteral("udid"))),
            machine.path()));
    const QString expected = sha256Hex("0123456789abcdef0123456789abcdef");

    {
        DevLogCapture log;
        EXPECT_EQ(awaitValue(world.repository()->getDeviceId()), expected);
        EXPECT_EQ(world.storedId(), expected);
        EXPECT_TRUE(containsLine(
            log.lines,
            QStringLiteral("DeviceRepository: Device id resolved from platform, replacing none")));
    }

    // Loads the preferences again from the same file, which proves the id reached the disk and not
    // just memory.
    world.restartPrefs();
    DevLogCapture log;
    EXPECT_EQ(awaitValue(world.repository()->getDeviceId()), expected);
    // The platform gives the id that is already stored, so nothing is replaced and no line may be
    // logged.
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('\n')).toStdString();
}

TEST(DeviceRepository, ConcurrentCallersShareOnePluginCallAndTheIdIsResolvedOnce) {
    DeviceWorld world;
    world.pluginHoldsAnswers();
    auto repository = world.repository();

    // All ten calls start before any reply exists, so they have to wait on the same resolution.
    std::vector<TaskResult<QString>> callers;
    for (int i = 0; i < 10; ++i) {
        callers.emplace_back(repository->getDeviceId());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.heldBack.size() == 1; }, 5000));
    // A single reply has to complete all ten callers; a second plug-in call would stay in heldBack
    // and its caller would not finish.
    world.heldBack.front()->success(kPlatformId);
    for (auto& caller : callers) {
        ASSERT_TRUE(finishes(caller));
        EXPECT_EQ(caller.get(), kPlatformId);
    }
    EXPECT_EQ(world.calls, 1);

    // Resolved for the life of the repository: the plug-in is not asked again.
    world.plugin([](MethodResult& result) { result.success(QStringLiteral("other")); });
    EXPECT_EQ(awaitValue(repository->getDeviceId()), kPlatformId);
    // The id inside DeviceInfo comes from the same resolved value, which is why the count below is
    // still 1.
    EXPECT_EQ(awaitValue(repository->getDeviceInfo()),
              (DeviceInfo{kPlatformId, DevicePlatform::desktop, QStringLiteral("bench")}));
    EXPECT_EQ(world.calls, 1);
}

TEST(DeviceRepository, AFailingPluginFallsBackToTheKeptIdElseToAGeneratedOne) {
    const struct {
        const char* label;
        DeviceWorld::Answer answer; // nullptr: no plug-in on the channel
    } failures[] = {
        {"error reply",
         [](MethodResult& r) {
             r.error(QStringLiteral("UNAVAILABLE"), QStringLiteral("UDID not available"),
                     QStringLiteral("keychain_get_failed: keychain status -1"));
         }},
        {"not implemented", [](MethodResult& r) { r.notImplemented(); }},
        {"missing plug-in", nullptr},
        {"null", [](MethodResult& r) { r.success(); }},
        {"empty text", [](MethodResult& r) { r.success(QStringLiteral("")); }},
        {"not a text", [](MethodResult& r) { r.success(42); }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.label);
        // Each failure runs twice in a fresh world, once with "kept-1" stored and once with an
        // empty value, so no id leaks from one run into the next.
        for (bool kept : {true, false}) {
            SCOPED_TRACE(kept ? "kept id" : "nothing kept");
            DeviceWorld world;
            // A null answer must not be passed to plugin(): that would install a handler which
            // holds replies back, and the call would hang instead of finding no plug-in.
            if (failure.answer) {
                world.plugin(failure.answer);
            }
            if (kept) {
                runTask(
                    world.prefs->saveString(QStringLiteral("device_id"), QStringLiteral("kept-1")));
            } else {
                // An empty value counts as nothing kept.
                runTask(world.prefs->saveString(QStringLiteral("device_id"), QStringLiteral("")));
            }
            auto repository = world.repository();

            DevLogCapture log;
            const QString id = awaitValue(repository->getDeviceId());
            // An assertion that stops the test, because the next check reads lines[0].
            ASSERT_FALSE(log.lines.isEmpty());
            EXPECT_TRUE(log.lines[0].startsWith(
                QStringLiteral("DeviceRepository: readUdid failed, falling back to cached id")));
            if (kept) {
                EXPECT_EQ(id, QStringLiteral("kept-1"));
                // With a kept id the fallback line is the whole log; the "generated" line belongs
                // to the other branch.
                EXPECT_EQ(log.lines.size(), 1);
            } else {
                // QUuid turns text it cannot parse into a null id, so the two checks below prove
                // both the form and the random version.
                const QUuid uuid(id);
                EXPECT_FALSE(uuid.isNull());
                EXPECT_EQ(uuid.version(), QUuid::Random);
                EXPECT_TRUE(containsLine(
                    log.lines,
                    QStringLiteral(
                        "DeviceRepository: No platform id and no cached id — generated ") +
                        id));
            }
            // A generated id must be written back at once, or the next start would generate a
            // different one.
            EXPECT_EQ(world.storedId(), id);
            // Kept for the process: the second call asks nobody.
            const int calls = world.calls;
            // Compared with a count taken just before, since the missing plug-in leaves calls at 0
            // while the answering ones raise it.
            EXPECT_EQ(awaitValue(repository->getDeviceId()), id);
            EXPECT_EQ(world.calls, calls);
            // And for the next start, while the plug-in still fails.
            world.restartPrefs();
            EXPECT_EQ(awaitValue(world.repository()->getDeviceId()), id);
        }
    }
}

TEST(DeviceRepository, WhenThePluginAnswersAgainItsIdReplacesTheKeptOne) {
    DeviceWorld world;
    world.plugin([](MethodResult& r) { r.error(QStringLiteral("UNAVAILABLE")); });
    // Nothing is stored in this world and the plug-in fails, so this id is a generated one and is
    // now the kept one.
    const QString generated = awaitValue(world.repository()->getDeviceId());

    world.restartPrefs();
    world.plugin([](MethodResult& r) { r.success(kPlatformId); });
    DevLogCapture log;
    EXPECT_EQ(awaitValue(world.repository()->getDeviceId()), kPlatformId);
    EXPECT_EQ(world.storedId(), kPlatformId);
    EXPECT_TRUE(containsLine(
        log.lines,
        QStringLiteral("DeviceRepository: Device id resolved from platform, replacing ") +
            generated));
}

TEST(DeviceRepository, APluginThatNeverAnswersCountsAsFailedAfterTheTimeOut) {
    DeviceWorld world;
    runTask(world.prefs->saveString(QStringLiteral("device_id"), QStringLiteral("kept-1")));
    world.pluginHoldsAnswers();
    auto repository = world.repository();

    TaskResult<QString> id(repository->getDeviceId());
    // The call must have reached the plug-in before the clock moves, so that the time-out is
    // already being counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.heldBack.size() == 1; }, 5000));
    // One millisecond short of the limit the call is still open, and the next millisecond ends it,
    // which pins the limit exactly.
    world.time.advance(DevicePlatformDataSource::kUdidTimeoutMs - 1);
    EXPECT_FALSE(id.isDone());
    world.time.advance(1);
    ASSERT_TRUE(id.isDone());
    EXPECT_EQ(id.get(), QStringLiteral("kept-1"));

    // A late answer changes nothing.
    world.heldBack.front()->success(kPlatformId);
    // Lets a queued reply be delivered first, so the checks below would notice if it replaced the
    // id.
    QCoreApplication::processEvents();
    EXPECT_EQ(awaitValue(repository->getDeviceId()), QStringLiteral("kept-1"));
    EXPECT_EQ(world.storedId(), QStringLiteral("kept-1"));
}

TEST(DeviceRepository, AFailedResolutionIsForgottenSoTheNextCallStartsAfresh) {
    DeviceWorld world;
    world.plugin([](MethodResult& r) { r.success(kPlatformId); });
    // Preferences not loaded yet: the store itself fails.
    world.prefs =
        std::make_shared<SharedPrefUtils>(world.dirs.filePath(QStringLiteral("prefs.json")));
    auto repository = world.repository();
    // awaitValue reports a hang as std::runtime_error, so expecting std::logic_error tells a
    // failing store from a task that did not finish.
    EXPECT_THROW(awaitValue(repository->getDeviceId()), std::logic_error);

    // Loads the very store the repository already holds, so the same repository can succeed on its
    // next try.
    runTask(world.prefs->init());
    EXPECT_EQ(awaitValue(repository->getDeviceId()), kPlatformId);
    // Two calls for two tries: the answer from the failed try was not reused.
    EXPECT_EQ(world.calls, 2);
}

TEST(DeviceRepository, CallersStillGetTheIdWhenTheRepositoryGoesWhileResolving) {
    DeviceWorld world;
    world.pluginHoldsAnswers();
    auto repository = world.repository();
    TaskResult<QString> id(repository->getDeviceId());
    TaskResult<DeviceInfo> info(repository->getDeviceInfo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.heldBack.size() == 1; }, 5000));
    // Drops the test's own reference while both tasks are suspended, so they have to keep alive
    // whatever they still need.
    repository.reset();

    world.heldBack.front()->success(kPlatformId);
    ASSERT_TRUE(finishes(id));
    ASSERT_TRUE(finishes(info));
    EXPECT_EQ(id.get(), kPlatformId);
    // The machine name has to be readable after the reset as well, not just the id.
    EXPECT_EQ(info.get().device, QStringLiteral("bench"));
}

TEST(DeviceRepository, TheMachineNameFallsBackToUnknownDevice) {
    DeviceWorld world;
    world.plugin([](MethodResult& r) { r.success(kPlatformId); });
    // A null name and a blank one both count as no name, so the name is trimmed before it is
    // judged.
    for (const QString& name : {QString(), QStringLiteral("  ")}) {
        DevLogCapture log;
        auto repository = world.repository(name);
        EXPECT_EQ(awaitValue(repository->getDeviceName()), QStringLiteral("Unknown Device"));
        EXPECT_EQ(log.lines,
                  QStringList({QStringLiteral(
                      "DeviceRepository: getDeviceName failed, falling back to unknown")}));
        const DeviceInfo info = awaitValue(repository->getDeviceInfo());
        EXPECT_EQ(info.device, QStringLiteral("Unknown Device"));
        EXPECT_EQ(devicePlatformName(info.platform), QStringLiteral("desktop"));
        EXPECT_EQ(repository->getPlatform(), DevicePlatform::desktop);
    }
}
