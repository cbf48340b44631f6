#pragma once

#include "api_harness.h"
#include "features/attachment/domain/entities/auto_download_settings.h"
#include "features/company/domain/company.h"
#include "features/storage/presentation/providers/storage_clear_state.h"
#include "features/storage/presentation/providers/storage_dashboard_filter.h"
#include "test_dirs.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include <ostream>

class FakeHttpResponder;

// Readable values in failure messages.
void PrintTo(const AutoDownloadSettings& settings, std::ostream* out);
void PrintTo(const StorageDashboardFilter& filter, std::ostream* out);
void PrintTo(const StorageClearState& state, std::ostream* out);
class SharedPrefUtils;

// The current company as the tests set it.
class TestCompanyNotifier : public Notifier<std::optional<Company>> {
public:
    void set(std::optional<Company> company) { setState(std::move(company)); }

protected:
    std::optional<Company> build(Ref&) override;
};

// The storage and settings providers over the harness's API service (the fake backend on
// loopback), a preference file of the test's own, virtual time and a current company that
// the test switches.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new container over the same preferences and backend.
    void rebuildContainer();
    void switchCompany(const QString& id);

    // Spins the event loop until `done` holds (a few seconds at most).
    static bool until(const std::function<bool()>& done);
    template <class T> static T finish(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the task did not finish");
        }
        return *result;
    }
    static void finish(QCoro::Task<void> task);

    // Holds the replies of a route until the test answers them.
    struct HeldReplies {
        QList<QPointer<FakeHttpResponder>> responders;
        void answer(int index, int status, const QJsonObject& body = {});
    };
    std::shared_ptr<HeldReplies> holdReplies(const QByteArray& method, const QString& path);

public:
    // Public for the checks of case tables.
    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<ProviderContainer> container;
};
