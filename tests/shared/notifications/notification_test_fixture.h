/*
 * Builds a fresh environment for each test and puts it behind static hooks, so code under test
 * that reaches for a global finds the test's own objects. The helpers run a task to its end before
 * returning, which lets a test look at the recorded calls straight away. TearDown has to undo the
 * hooks, since they outlive the fixture object.
 */
#pragma once

#include "recording_notification_doubles.h"

#include "shared/notifications/notification_utils.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include "test_dirs.h"

#include <gtest/gtest.h>

#include <memory>

// Preferences, the notification centre and the sound player of one test, installed
// process-wide; the system temporary folder points into the test's own folder.
class NotificationTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs_.isValid());
        savedTmp_ = qgetenv("TMPDIR");
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so this
        // flag is what lets TearDown choose between restoring and unsetting.
        hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", dirs_.filePath(QStringLiteral("tmp")).toUtf8());
        QDir().mkpath(dirs_.filePath(QStringLiteral("tmp")));
        prefs_ = std::make_shared<SharedPrefUtils>(dirs_.filePath(QStringLiteral("prefs.json")));
        // The preferences finish loading before they become the shared instance, so nothing reads
        // them half initialised.
        ASSERT_TRUE(runTask(prefs_->init()).has_value());
        SharedPrefUtils::setInstance(prefs_);
        LocalNotificationService::install(service_);
        NotificationSoundPlayer::install(player_);
        container_ = std::make_unique<ProviderContainer>();
        // The hook captures a plain pointer and does not keep the container alive. TearDown
        // therefore clears the hook before it resets container_.
        ProviderContainer* container = container_.get();
        NotificationUtils::setTapContainerSource([container] { return container; });
    }

    void TearDown() override {
        NotificationUtils::setTapContainerSource({});
        NotificationUtils::setTapContextSource({});
        NotificationUtils::setTimeSource(nullptr);
        LocalNotificationService::install(nullptr);
        NotificationSoundPlayer::install(nullptr);
        SharedPrefUtils::setInstance(nullptr);
        container_.reset();
        if (hadTmp_) {
            qputenv("TMPDIR", savedTmp_);
        } else {
            qunsetenv("TMPDIR");
        }
    }

    // The assertion is fatal only inside this helper: a failed save is reported, but the calling
    // test carries on.
    void setPref(const QString& key, const QString& value) {
        ASSERT_TRUE(runTask(prefs_->saveString(key, value)).value_or(false));
    }

    void show(const QJsonObject& payload, std::optional<QString> imageUrl = {}) {
        ASSERT_TRUE(runTask(NotificationUtils::showNotificationWithActions(
                                QStringLiteral("body"), payload, QStringLiteral("title"),
                                std::move(imageUrl)))
                        .has_value());
    }

    // Declared first and so destroyed last, which keeps the folder in place while the members
    // below are released.
    TestDirs dirs_;
    QByteArray savedTmp_;
    bool hadTmp_ = false;
    std::shared_ptr<SharedPrefUtils> prefs_;
    std::shared_ptr<RecordingNotificationService> service_ =
        std::make_shared<RecordingNotificationService>();
    std::shared_ptr<RecordingSoundPlayer> player_ = std::make_shared<RecordingSoundPlayer>();
    std::unique_ptr<ProviderContainer> container_;
};
