/*
 * Checks auto-download settings in three places at once: the state the notifier shows, the
 * preferences on the device and the lists sent to the server. Toggles change the shown state
 * immediately, and the reply then confirms or reverts it. Hydration goes the other way, from the
 * server's list into state and preferences, without a save going back. The table-driven tests seed
 * the preferences before rebuilding the container, because the new notifier starts from what is
 * stored.
 */
#include "dev_log_capture.h"
#include "storage_fixture.h"

#include "core/network/exception_handler.h"
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/settings/presentation/settings_providers.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

class AutoDownloadSettingsTest : public StorageTest {
protected:
    // Read from the container on every call, because rebuildContainer() replaces it; don't keep
    // the reference across a rebuild.
    AutoDownloadSettingsNotifier& notifier() {
        return container->read(autoDownloadSettingsProvider);
    }
    const AutoDownloadState& shown() { return notifier().state(); }
    // Goes through a new repository over the same preferences, so it reports what was saved and
    // not what the notifier holds in memory.
    AutoDownloadSettings stored() const {
        return DataStorageRepository(prefs).loadAutoDownloadSettings();
    }
    // The "value" lists of the saves sent so far.
    QList<QJsonValue> sentValues() const {
        QList<QJsonValue> values;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/settings", "POST")) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            // A non-fatal check, since a fatal one can't be used in a function that returns a
            // value.
            EXPECT_EQ(body.value("key"), QJsonValue("auto_download"));
            values.append(body.value("value"));
        }
        return values;
    }
    void hydrateWith(const QJsonArray& list) {
        h.backend.onJson("GET", "/settings", 200,
                         QJsonObject{{"data", QJsonArray{QJsonObject{{"key", "auto_download"},
                                                                     {"value", list},
                                                                     {"source", "user"}}}}});
        // The count is taken before the read that starts hydration, so the wait below can't be
        // satisfied by an earlier response.
        const int before = h.recorder->responses;
        container->read(settingsHydrationProvider);
        // The hydration goes on in the same turn as the reply's arrival.
        ASSERT_TRUE(until([&] { return h.recorder->responses > before; }));
        QCoreApplication::processEvents();
    }
};

// The arguments are positional: photos, videos, files, audio. The lists sent to the server keep
// the same order, as in photo, file, audio.
AutoDownloadSettings flags(bool photos, bool videos, bool files, bool audio) {
    return {photos, videos, files, audio};
}

} // namespace

TEST_F(AutoDownloadSettingsTest, OnlyTheLatestTogglesReplyDecides) {
    // Photos on, then videos on before the first reply; the replies come back in either
    // order and either outcome.
    struct Case {
        const char* name;
        bool secondAnsweredFirst;
        int firstStatus;
        int secondStatus;
        AutoDownloadSettings shownAfter;
        bool error;
        AutoDownloadSettings storedAfter;
    };
    const AutoDownloadSettings both = flags(true, true, false, false);
    const AutoDownloadSettings none;
    // The second save carries both toggles, so its outcome settles the result. In the second row
    // its 200 keeps both on, and the late 500 for the first neither reverts nor shows an error. In
    // the last two rows its 500 goes back to none, although the save of photos alone got a 200.
    const Case cases[] = {
        {"both accepted, in order", false, 200, 200, both, false, both},
        {"the first refused after the second was accepted", true, 500, 200, both, false, both},
        {"the second refused after the first was accepted", false, 200, 500, none, true, none},
        {"the second refused first, the first accepted late", true, 200, 500, none, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences outlive the container, so a case that ended with both on would otherwise
        // leak into the next one.
        ASSERT_TRUE(runTask(DataStorageRepository(prefs).saveAutoDownloadSettings(none)));
        rebuildContainer();
        h.backend.clearRequests();
        const auto held = holdReplies("POST", "/settings");

        TaskResult<void> first(notifier().togglePhotos());
        TaskResult<void> second(notifier().toggleVideos());
        EXPECT_EQ(shown().settings, both) << "the checkboxes flip at once";
        // Both requests must be waiting before either is answered, or the replies couldn't be put
        // in a chosen order.
        ASSERT_TRUE(until([&] { return held->responders.size() == 2; }));
        EXPECT_EQ(sentValues(),
                  (QList<QJsonValue>{QJsonArray{"photo"}, QJsonArray{"photo", "video"}}));

        if (c.secondAnsweredFirst) {
            held->answer(1, c.secondStatus);
            // Waiting for this toggle to finish makes sure its reply is fully handled before the
            // other one is sent.
            ASSERT_TRUE(until([&] { return second.isDone(); }));
            held->answer(0, c.firstStatus);
        } else {
            held->answer(0, c.firstStatus);
            ASSERT_TRUE(until([&] { return first.isDone(); }));
            held->answer(1, c.secondStatus);
        }
        ASSERT_TRUE(until([&] { return first.isDone() && second.isDone(); }));
        EXPECT_EQ(shown().settings, c.shownAfter);
        EXPECT_EQ(shown().error.has_value(), c.error);
        EXPECT_EQ(stored(), c.storedAfter) << "the preferences hold only confirmed values";
    }
}

TEST_F(AutoDownloadSettingsTest, ARefusalRevertsToTheLastAcceptedSettings) {
    h.backend.onJson("POST", "/settings", 200, QJsonObject{{"message", "Setting saved."}});
    // Each toggle is finished before the next starts, so photos and then audio are both accepted
    // and become the state to return to.
    finish(notifier().togglePhotos());
    finish(notifier().toggleAudio());
    EXPECT_EQ(sentValues().last(), QJsonValue(QJsonArray{"photo", "audio"}));
    EXPECT_EQ(stored(), flags(true, false, false, true));

    h.backend.onJson("POST", "/settings", 422, QJsonObject{{"message", "setting_locked"}});
    DevLogCapture log;
    finish(notifier().toggleDocumentsAndFiles());
    // The refused save did include files; only the shown and stored settings go back to photos and
    // audio.
    EXPECT_EQ(sentValues().last(), QJsonValue(QJsonArray{"photo", "file", "audio"}));
    EXPECT_EQ(shown().settings, flags(true, false, false, true))
        << "back to the last accepted settings, not to the start";
    EXPECT_EQ(shown().error, QStringLiteral("setting_locked"));
    EXPECT_EQ(stored(), flags(true, false, false, true));
    EXPECT_TRUE(log.lines.contains(
        "SettingsRepository: failed to save setting auto_download=[photo, file, audio]"))
        << log.lines.join('\n').toStdString();

    // The next toggle clears the error at once; turning everything off sends [].
    h.backend.onJson("POST", "/settings", 200, QJsonObject{{"message", "Setting saved."}});
    // Not awaited yet, so the next check sees the state before the reply is handled. With photos
    // and audio on, this leaves audio, and the toggle after it leaves nothing.
    TaskResult<void> turningOff(notifier().togglePhotos());
    EXPECT_FALSE(shown().error);
    ASSERT_TRUE(until([&] { return turningOff.isDone(); }));
    finish(notifier().toggleAudio());
    EXPECT_EQ(sentValues().last(), QJsonValue(QJsonArray{}));
    EXPECT_EQ(stored(), AutoDownloadSettings{});
}

TEST_F(AutoDownloadSettingsTest, HydrationAppliesTheServersList) {
    struct Case {
        const char* name;
        AutoDownloadSettings before;
        QJsonArray server;
        AutoDownloadSettings after;
        // Whether listeners are expected to be notified at all.
        bool published;
    };
    // The second row lists the same values in another order, which must not count as a change. In
    // the third, "pdf" is dropped while "photo" still applies.
    const Case cases[] = {
        {"videos and files on a fresh device",
         {},
         {"video", "file"},
         flags(false, true, true, false),
         true},
        {"the values already shown",
         flags(false, true, true, false),
         {"file", "video"},
         flags(false, true, true, false),
         false},
        {"an unknown value is ignored",
         {},
         {"photo", "pdf"},
         flags(true, false, false, false),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runTask(DataStorageRepository(prefs).saveAutoDownloadSettings(c.before)));
        rebuildContainer();
        h.backend.clearRequests();
        ASSERT_EQ(shown().settings, c.before);
        int published = 0;
        // Subscribed after the state was first read, so building the notifier isn't counted. It is
        // declared after the counter and so destroyed before it, which keeps the captured
        // reference valid.
        const ProviderSubscription counting =
            container->listen(autoDownloadSettingsProvider, [&] { ++published; });
        hydrateWith(c.server);
        // When nothing changes, both waits pass at once; the count below still means something
        // because hydrateWith() has already waited for the reply.
        ASSERT_TRUE(until([&] { return shown().settings == c.after; }));
        ASSERT_TRUE(until([&] { return stored() == c.after; }));
        EXPECT_EQ(published > 0, c.published);
        EXPECT_TRUE(h.backend.requestsTo("/settings", "POST").isEmpty())
            << "the server's own value is not sent back";
    }
}
