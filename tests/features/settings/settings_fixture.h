/*
 * Sets up each settings test with a preferences file in a temporary folder, a fake backend and a
 * container holding the real repository. A test sets permissions and owner, serves rows or save
 * replies, then hydrates or runs tasks to their end with finish. Preferences and backend outlive
 * the container, so startContainer can be called again to see what a restarted app would read
 * back.
 */
#pragma once

#include "api_harness.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "dev_log_capture.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/settings/data/settings_repository_impl.h"
#include "features/settings/presentation/settings_providers.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// The settings' notifiers in a container of their own over the fake backend: the real
// repository against "/settings", real preference files in a temporary folder (the
// process-wide store points at them while a test runs) and virtual time.
class SettingsTest : public ::testing::Test {
protected:
    // The order matters: the store has to be loaded before it becomes the process-wide instance,
    // and that must be in place before the container starts. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        ASSERT_TRUE(runTask(prefs->init(), 10000));
        SharedPrefUtils::setInstance(prefs);
        startContainer();
    }
    void TearDown() override {
        // The container goes first, so its providers are gone before the process-wide store is
        // taken away.
        container.reset();
        SharedPrefUtils::setInstance(nullptr);
    }
    void startContainer() {
        // The old container is disposed before the new one is made. Assigning to the pointer alone
        // would release it only after the new one exists.
        if (container) {
            container->dispose();
        }
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                settingsRepositoryProvider.overrideWithValue(std::shared_ptr<SettingsRepository>(
                    std::make_shared<SettingsRepositoryImpl>(*h.service))),
                currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; }),
                isCurrentCompanyOwnerProvider.overrideWith([this](Ref&) { return owner; }),
            },
            &h.time);
    }
    void serveSettings(const QJsonArray& rows) {
        h.backend.onJson("GET", "/settings", 200, QJsonObject{{"data", rows}});
    }
    // A status below 300 answers with the saved message, and a higher one, such as 500, with the
    // error message.
    void acceptSaves(int status = 200) {
        h.backend.onJson("POST", "/settings", status,
                         status < 300
                             ? QJsonValue(QJsonObject{{"message", "Setting saved."}})
                             : QJsonValue(QJsonObject{{"message", "Settings are unavailable."}}));
    }
    int saves() const { return int(h.backend.requestsTo("/settings", "POST").size()); }
    void storePref(const char* key, const QString& value) {
        // Both a timeout and a save that reports false fail here. ASSERT leaves just this helper,
        // so the calling test goes on.
        ASSERT_TRUE(
            runTask(prefs->saveString(QString::fromLatin1(key), value), 5000).value_or(false));
    }
    std::optional<QString> pref(const char* key) const {
        return prefs->getString(QString::fromLatin1(key));
    }
    // Throws on a timeout because ASSERT can't be used in a function that returns a value. The
    // exception also stops the test, so no later line works with a missing result.
    template <class T> static T finish(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the operation did not finish");
        }
        return std::move(*result);
    }
    static void finish(QCoro::Task<void> task) {
        if (!runTask(std::move(task), 15000)) {
            throw std::runtime_error("the operation did not finish");
        }
    }
    // Spins until the hydration's closing log line is written.
    bool hydrate(DevLogCapture& log) {
        // Reading the provider is what starts the hydration. Any earlier closing line in log
        // satisfies the wait at once, so a second hydration needs a fresh or emptied log.
        container->read(settingsHydrationProvider);
        return spinUntil(
            [&] {
                for (const QString& line : log.lines) {
                    if (line.startsWith(QStringLiteral("SettingsHydration: "))) {
                        return true;
                    }
                }
                return false;
            },
            10000);
    }
    static QString hydrationLine(const DevLogCapture& log) {
        for (const QString& line : log.lines) {
            if (line.startsWith(QStringLiteral("SettingsHydration: "))) {
                // The prefix "SettingsHydration: " is 19 characters long, so this returns what
                // follows it. The first matching line wins, and without one the result is an empty
                // string.
                return line.mid(19);
            }
        }
        return {};
    }
    static QJsonObject row(const char* key, const QJsonValue& value, const char* source = "user") {
        return QJsonObject{{"key", key}, {"value", value}, {"source", source}};
    }

    // What the signed-in member may do, read when the container starts.
    QSet<QString> permissions;
    bool owner = false;
    // The members below are destroyed in reverse order, so container, which uses h's service and
    // clock, goes before h, and the folder goes last.
    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<ProviderContainer> container;
};
