/*
 * Checks the notification sound settings from the stored text to the widgets that change it:
 * reading and defaults, the side sheet with its draft and Confirm button, previews, and the
 * title-bar icon with its menu or bottom sheet. Each test first writes the preferences it needs
 * and then calls start(), which builds the session on them. Widgets are clicked in a real
 * navigator window, and results are read back from the settings notifier, the preferences file or
 * the recording players. Preview loads run on a virtual clock that tests move by hand, while waits
 * for sheets and menus run in real time.
 */
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "core/session/app_keys.h"
#include "dev_log_capture.h"
#include "fake_audio_gateway.h"
#include "features/notification/presentation/offered/notification_sound_setting_side_sheet.h"
#include "features/notification/presentation/providers/notification_settings_notifier.h"
#include "features/notification/presentation/providers/sound_preview_notifier.h"
#include "features/notification/presentation/widgets/notification_setting_icon.h"
#include "features/notification/presentation/widgets/sound_waveform.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "recording_notification_doubles.h"
#include "shared/assets/asset_resolver.h"
#include "shared/notifications/notification_utils.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace keys = notification_sound_pref_keys;

// Preferences in a temporary file, previews on a recording player, and a navigator window
// to open the sheets on.
class SoundSettingsTest : public ::testing::Test {
protected:
    // Loads the preferences but builds no session. That is left to start(), so that a test can
    // store values first.
    void SetUp() override {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        ASSERT_TRUE(runTask(prefs->init(), 10000));
    }
    // Widgets go before the container, because the icon and the sheet were handed a reference to
    // it. Either may be missing here: a test need not have opened a window.
    void TearDown() override {
        navigatorKey.attach(nullptr);
        if (navigator) {
            navigator->close();
            delete navigator;
        }
        if (container) {
            container->dispose();
        }
    }

    // The session starts with what the preferences hold at this point.
    void start() {
        // Assigning replaces an earlier session, so one test can start several in a row on changed
        // preferences.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                notificationSettingsProvider.overrideWith(
                    [this] { return std::make_unique<NotificationSettingsNotifier>(prefs); }),
                soundPreviewProvider.overrideWith([this] {
                    return std::make_unique<SoundPreviewNotifier>([this] {
                        auto gateway = std::make_unique<FakeAudioGateway>(time);
                        // Read when a player is made, not when the session starts, so a test may
                        // set loadFailure after start() as long as no preview has been asked for
                        // yet.
                        gateway->loadFailure = loadFailure;
                        // The notifier owns the player; the list only follows it through a
                        // QPointer, which turns null once the player is freed.
                        gateways.append(gateway.get());
                        return gateway;
                    });
                }),
            },
            &time);
    }
    // A window of `width` whose page is the title-bar icon.
    NotificationSettingIcon* showIcon(int width) {
        Navigator::setAnimationsEnabled(false);
        navigator = new Navigator;
        auto* page = new QWidget;
        auto* icon = new NotificationSettingIcon(*container, page);
        icon->move(width - 60, 10);
        navigator->setHome(page);
        navigator->resize(width, 800);
        navigator->show();
        navigatorKey.attach(navigator);
        return icon;
    }
    // Opens the sheet on the window already there, or on a new one 1280 wide. Can be called again
    // in the same test once the sheet before it has gone.
    NotificationSoundSettingSideSheet* openSheet() {
        if (!navigator) {
            showIcon(1280);
        }
        // The task is not awaited, so the helper can return while the sheet is still open.
        QCoro::Task<void> showing = NotificationSoundSettingSideSheet::show(navigator, *container);
        Q_UNUSED(showing);
        return shownSheet();
    }
    // Looks again and again for up to two seconds, running events in between. The result is null
    // when the window holds no sheet at the last look, so callers check it before use.
    NotificationSoundSettingSideSheet* shownSheet() {
        NotificationSoundSettingSideSheet* sheet = nullptr;
        QTest::qWaitFor(
            [&] {
                sheet = navigator->findChild<NotificationSoundSettingSideSheet*>();
                return sheet && sheet->isVisible();
            },
            2000);
        return sheet;
    }
    // Waits until the sheet has left the widget tree, which is more than being hidden. Without
    // that, a sheet opened next could be mistaken for the old one by findChild.
    bool sheetGone() {
        return QTest::qWaitFor(
            [&] { return navigator->findChild<NotificationSoundSettingSideSheet*>() == nullptr; },
            2000);
    }
    const NotificationSettingsState& saved() {
        return container->read(notificationSettingsProvider).state();
    }
    void tap(QWidget* well) {
        // A fatal assertion returns from this helper only; the test that called tap goes on after
        // it.
        ASSERT_NE(well, nullptr);
        QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
        time.advance(0);
    }
    // Lets the recording player finish a load.
    void loadsEnd() {
        time.advance(200);
        QApplication::processEvents();
    }

    TestDirs dirs;
    // Above the container, which keeps its address, so that the clock is destroyed after it.
    VirtualTimeSource time;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<ProviderContainer> container;
    Navigator* navigator = nullptr;
    QList<QPointer<FakeAudioGateway>> gateways;
    QString loadFailure;
};

// Both settings are stored as text. A missing switch means on, but a text that is not a boolean,
// such as "yes", means off. A missing or unknown sound id gives Liquid Sync.
TEST_F(SoundSettingsTest, StoredSettingsReadBackWithTheirDefaults) {
    struct Case {
        const char* name;
        std::optional<QString> on;
        std::optional<QString> id;
        bool soundOn;
        NotificationSound sound;
    };
    const Case cases[] = {
        {"first start", {}, {}, true, NotificationSound::liquidSync},
        {"off with a sound", "false", "crystal_chime", false, NotificationSound::crystalChime},
        {"on, the third sound", "true", "wizards_whisper", true, NotificationSound::wizardsWhisper},
        {"an id of no sound", {}, "rain_drops", true, NotificationSound::liquidSync},
        {"not a boolean", "yes", {}, false, NotificationSound::liquidSync},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, value] :
             {std::pair{keys::soundOn(), c.on}, {keys::soundId(), c.id}}) {
            if (value) {
                runTask(prefs->saveString(key, *value));
            } else {
                // The preferences outlive the session of each case, so a key this case leaves out
                // must be removed or the value of the case before would still be read.
                runTask(prefs->remove(key));
            }
        }
        start();
        EXPECT_EQ(saved().soundOn, c.soundOn);
        EXPECT_EQ(saved().sound, c.sound);
        container->dispose();
    }
    // The title bar shows what is saved.
    runTask(prefs->remove(keys::soundOn()));
    start();
    // The last case left "yes" behind, which reads as off. With the key removed the switch is back
    // to its default, on, and the icon follows.
    EXPECT_EQ(showIcon(1280)->iconPath(), "assets/svgs/sound_on.svg");
}

// The comparison is with the state in memory, not with the stored text. "rain_drops" names no
// sound and reads as Liquid Sync, so choosing Liquid Sync changes nothing and the odd text stays
// in the file. In the same way the switch is on by default, and turning it on writes no key.
TEST_F(SoundSettingsTest, ASettingIsWrittenOnlyWhenItChanges) {
    runTask(prefs->saveString(keys::soundId(), "rain_drops"));
    start();
    NotificationSettingsNotifier& settings = container->read(notificationSettingsProvider);
    settings.selectSound(NotificationSound::liquidSync);
    settings.setSoundOn(true);
    EXPECT_EQ(prefs->getString(keys::soundId()), QStringLiteral("rain_drops"))
        << "Liquid Sync again writes nothing";
    EXPECT_FALSE(prefs->containsKey(keys::soundOn()));
    settings.selectSound(NotificationSound::crystalChime);
    settings.setSoundOn(false);
    EXPECT_EQ(prefs->getString(keys::soundId()), QStringLiteral("crystal_chime"));
    EXPECT_EQ(prefs->getString(keys::soundOn()), QStringLiteral("false"));
}

// Confirm depends on the values of the draft, not on whether something was tapped: going away from
// the saved choice and back again disables it. One session serves the whole loop, so each case
// also relies on the one before having saved nothing.
TEST_F(SoundSettingsTest, ConfirmOnlyWhenADraftDiffersFromWhatIsSaved) {
    runTask(prefs->saveString(keys::soundId(), "crystal_chime"));
    start();
    using Step = std::function<QWidget*(NotificationSoundSettingSideSheet&)>;
    // A step finds its widget in the sheet it is given. The cases open a new sheet each, so widget
    // pointers kept from an earlier one would be dead.
    const Step off = [](auto& sheet) { return sheet.soundOffOption(); };
    const Step on = [](auto& sheet) { return sheet.soundOnOption(); };
    const auto tile = [](NotificationSound sound) {
        return Step([sound](auto& sheet) { return sheet.soundTile(sound); });
    };
    struct Case {
        const char* name;
        QList<Step> taps;
        bool enabled;
    };
    const QList<Case> cases = {
        {"nothing changed", {}, false},
        {"off", {off}, true},
        {"off and on again", {off, on}, false},
        {"another sound", {tile(NotificationSound::wizardsWhisper)}, true},
        {"another sound, then the saved one",
         {tile(NotificationSound::wizardsWhisper), tile(NotificationSound::crystalChime)},
         false},
        {"a sound tapped while off does nothing",
         {off, tile(NotificationSound::liquidSync), on},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationSoundSettingSideSheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        for (const Step& step : c.taps) {
            tap(step(*sheet));
        }
        // The last case in the table rests on this line. Were the tap on Liquid Sync counted while
        // the sound is off, turning it on again would leave a draft that differs from Crystal
        // Chime, and Confirm would be enabled.
        EXPECT_EQ(sheet->canConfirm(), c.enabled);
        EXPECT_EQ(sheet->confirmButton()->hasAction(), c.enabled);
        // Closed without confirming: nothing saved.
        navigator->pop();
        // The old sheet has to be gone before the next round, or openSheet could return it with
        // its draft.
        ASSERT_TRUE(sheetGone());
        EXPECT_EQ(saved().sound, NotificationSound::crystalChime);
        EXPECT_TRUE(saved().soundOn);
    }
}

// Follows a choice from the sheet to the sound of a notification. playSelectedSound takes no
// arguments, so the recording player and the preferences are put in place globally, where it can
// reach them.
TEST_F(SoundSettingsTest, AConfirmedSoundIsTheOneTheNextDesktopNotificationPlays) {
    start();
    auto player = std::make_shared<RecordingSoundPlayer>();
    NotificationSoundPlayer::install(player);
    SharedPrefUtils::setInstance(prefs);
    NotificationSoundSettingSideSheet* sheet = openSheet();
    tap(sheet->soundTile(NotificationSound::wizardsWhisper));
    tap(sheet->confirmButton());
    EXPECT_TRUE(sheetGone());
    EXPECT_EQ(saved().sound, NotificationSound::wizardsWhisper);
    runTask(NotificationUtils::playSelectedSound());
    EXPECT_EQ(player->played,
              QStringList{NotificationSound(NotificationSound::wizardsWhisper).asset()});

    // Off, confirmed: no sound at all.
    sheet = openSheet();
    tap(sheet->soundOffOption());
    tap(sheet->confirmButton());
    EXPECT_TRUE(sheetGone());
    runTask(NotificationUtils::playSelectedSound());
    // Still the one sound from before: with the switch off, the second call added none.
    EXPECT_EQ(player->played.size(), 1);
    // Both are global and would otherwise be found by the tests that run after this one.
    NotificationSoundPlayer::install(nullptr);
    SharedPrefUtils::setInstance(nullptr);
}

// Follows one player through three previews: one that ends by itself, one ended by "Sound Off" and
// one cut short by closing the sheet.
TEST_F(SoundSettingsTest, APreviewPlaysFromTheStartAndStopsWithSoundOffOrTheSheet) {
    start();
    NotificationSoundSettingSideSheet* sheet = openSheet();
    tap(sheet->soundTile(NotificationSound::crystalChime));
    loadsEnd();
    ASSERT_EQ(gateways.size(), 1);
    // Followed, not held: the sheet frees its player when it closes.
    const QPointer<FakeAudioGateway> player = gateways.first();
    const QString file =
        AssetResolver::resolve(NotificationSound(NotificationSound::crystalChime).asset());
    // The leading stop comes even for the first preview, when nothing plays yet. The file goes to
    // the player under its resolved path, not its asset name.
    EXPECT_EQ(player->calls, (QStringList{"stop", "setFilePath " + file, "resume"}));
    EXPECT_EQ(sheet->previewing(), NotificationSound::crystalChime);
    const auto waveShown = [&](NotificationSound sound) {
        return sheet->soundTile(sound)->findChild<SoundWaveform*>()->isVisible();
    };
    EXPECT_TRUE(waveShown(NotificationSound::crystalChime));
    EXPECT_FALSE(waveShown(NotificationSound::liquidSync));

    // Plays the part of the real player reporting the end, after which the tile must drop its
    // waveform without a click.
    player->playedToTheEnd();
    EXPECT_EQ(sheet->previewing(), std::nullopt);
    EXPECT_FALSE(waveShown(NotificationSound::crystalChime));

    // The same sound again starts over; "Sound Off" stops it.
    player->calls.clear();
    // The player is kept between previews, so the same three calls appear again, with one more
    // stop for "Sound Off".
    tap(sheet->soundTile(NotificationSound::crystalChime));
    loadsEnd();
    tap(sheet->soundOffOption());
    EXPECT_EQ(player->calls, (QStringList{"stop", "setFilePath " + file, "resume", "stop"}));
    EXPECT_EQ(sheet->previewing(), std::nullopt);
    EXPECT_FALSE(sheet->soundList()->isEnabled());

    // Closing the sheet releases the player, whatever plays.
    tap(sheet->soundOnOption());
    tap(sheet->soundTile(NotificationSound::liquidSync));
    loadsEnd();
    EXPECT_EQ(sheet->previewing(), NotificationSound::liquidSync);
    navigator->pop();
    ASSERT_TRUE(sheetGone());
    // The release needs both clocks: qWaitFor runs the event loop in real time and each look moves
    // the virtual clock on by 1 ms. A null pointer counts as released too, since the player may
    // already be deleted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            time.advance(1);
            return !player || player->disposed;
        },
        2000));
    EXPECT_EQ(gateways.size(), 1) << "one player for the whole opening";
}

// A failed load must not leave the tile marked as playing, and it is reported in the log by asset
// name. The draft does not depend on the preview: Wizard's Whisper differs from the default Liquid
// Sync, so Confirm is enabled.
TEST_F(SoundSettingsTest, APreviewThatCannotPlayMarksNothingAsPlaying) {
    start();
    loadFailure = QStringLiteral("unsupported format");
    DevLogCapture log;
    NotificationSoundSettingSideSheet* sheet = openSheet();
    tap(sheet->soundTile(NotificationSound::wizardsWhisper));
    loadsEnd();
    EXPECT_EQ(sheet->previewing(), std::nullopt);
    EXPECT_TRUE(log.lines.join('\n').contains(
        "NotificationSoundSideSheet: sound preview failed: assets/sounds/wizards_whisper.mp3"));
    EXPECT_TRUE(sheet->canConfirm()) << "the choice stands";
}

// Unlike the side sheet, the menu has no draft: a tap on a row is in the notifier, the file and
// the icon at once. The menu closes only when the sound row leads on to the sheet.
TEST_F(SoundSettingsTest, TheDesktopMenuAppliesAtOnceAndStaysOpen) {
    start();
    NotificationSettingIcon* icon = showIcon(1280);
    tap(icon->button());
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->isMenuOpen(); }, 2000));
    auto* rows = icon->menu()->findChild<NotificationSoundRows*>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(icon->menu()->width(), NotificationSettingIcon::kMenuWidth);

    tap(rows->soundOffRow());
    EXPECT_FALSE(saved().soundOn);
    EXPECT_EQ(prefs->getString(keys::soundOn()), QStringLiteral("false"));
    EXPECT_EQ(icon->iconPath(), "assets/svgs/sound_mute.svg");
    EXPECT_EQ(icon->button()->accessibleDescription(), "Sound Off");
    EXPECT_TRUE(icon->isMenuOpen());
    EXPECT_FALSE(rows->selectedSoundRowEnabled());
    tap(rows->selectedSoundRow());
    // Gives a sheet opened by mistake the chance to appear before the check that there is none.
    QApplication::processEvents();
    EXPECT_EQ(navigator->findChild<NotificationSoundSettingSideSheet*>(), nullptr)
        << "the dimmed sound row does nothing";

    tap(rows->soundOnRow());
    EXPECT_EQ(icon->iconPath(), "assets/svgs/sound_on.svg");
    tap(rows->selectedSoundRow());
    EXPECT_NE(shownSheet(), nullptr);
    EXPECT_FALSE(icon->isMenuOpen()) << "the menu closes for the sheet";
}

// In a window 400 wide the icon opens a bottom sheet instead of its menu. The rows are of the same
// class, but they hang under the navigator, so they are looked up there and isMenuOpen stays
// false.
TEST_F(SoundSettingsTest, TheMobileBottomSheetLeadsToTheSoundSheet) {
    start();
    NotificationSettingIcon* icon = showIcon(400);
    tap(icon->button());
    NotificationSoundRows* rows = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            rows = navigator->findChild<NotificationSoundRows*>();
            return rows && rows->isVisible();
        },
        2000));
    EXPECT_FALSE(icon->isMenuOpen());
    tap(rows->soundOffRow());
    EXPECT_EQ(icon->iconPath(), "assets/svgs/sound_mute.svg");
    EXPECT_TRUE(rows->isVisible()) << "the bottom sheet stays";
    tap(rows->soundOnRow());
    tap(rows->selectedSoundRow());
    NotificationSoundSettingSideSheet* sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    // As wide as the screen, less the sheet's shadow.
    EXPECT_LE(sheet->mapTo(navigator, QPoint()).x(), 16);
    // At least 384 of the 400 px: up to 16 may go to the shadow, which matches the limit on the
    // left edge above.
    EXPECT_GE(sheet->width(), 400 - 16);
    // The bottom sheet has to leave the tree once the sound sheet is up. From here on the rows
    // pointer may be dead and must not be used.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigator->findChild<NotificationSoundRows*>() == nullptr; }, 2000));
}

} // namespace
