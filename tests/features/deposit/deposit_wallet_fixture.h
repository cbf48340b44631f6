/*
 * Sets up deposit screens to run against the harness's fake backend, with a container whose data
 * sources, permissions and secure store are overridden and a visible navigator holding a plain
 * home label. SetUp goes through makeContainer, which a test can call again with other
 * permissions, so that method first takes down what the previous call built. Both it and TearDown
 * go from widgets to subscriptions to container, because a screen may use its providers until it
 * is gone. A test then picks a company, serves JSON, watches providers and spins until the
 * expected state arrives.
 */
#pragma once

#include "api_harness.h"
#include "recording_toasts.h"
#include "silent_report_scope.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/domain/company.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_subscription.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"
#include "utils/files/file_picker.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The save dialog: answers with `location` (nothing: dismissed) and records what it was asked.
class DepositSaveDialog : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title, QString name,
                                                           QString extension) override {
        // Recorded before the answer is given, so a dismissed dialog leaves its entry too.
        asked.append(QStringList{title, name, extension});
        co_return location;
    }
    std::optional<QString> location;
    QList<QStringList> asked;
};

// The deposit wallet's screens over the fake backend, a session with a current company and
// a permission set, a real navigator, the save dialog and the toasts recorded.
class DepositWalletTest : public ::testing::Test {
protected:
    void SetUp() override { makeContainer({"view_subscription", "create_subscription"}); }
    void TearDown() override {
        navigator.reset();
        // Objects released with deleteLater() wait for the event loop; delivering their events now
        // destroys them while the container still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        subscriptions.clear();
        container.reset();
        FilePicker::install(nullptr);
        // The toast service is registered by address and `toasts` dies with the fixture, so the
        // registration must not outlast the test.
        AppToast::setOverlayService(nullptr);
    }

    void makeContainer(const QSet<QString>& permissions) {
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        subscriptions.clear();
        container.reset();
        BaseAPIService* service = h.service.get();
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                depositRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<DepositRemoteDatasource>(*service)),
                paymentProviderRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<PaymentProviderRemoteDatasource>(*service)),
                currentPermissionsProvider.overrideWithValue(permissions),
                secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
                errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
            },
            &h.time);
        FilePicker::install(dialog);
        AppToast::setOverlayService(&toasts);
        // Without transitions a test has no animation to wait out after a page change.
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        // A second makeContainer call points `home` at a new label, so don't keep the earlier
        // pointer.
        home = new QLabel(QStringLiteral("home"));
        navigator->setHome(home, QStringLiteral("home"));
        navigator->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }

    // The session's current company; an empty id or name is kept as given.
    void setCompany(const std::optional<QString>& id, const QString& name = "Acme Trading") {
        Company company;
        company.id = id;
        company.name = name;
        container->read(sessionProvider).updateCurrentCompany(company);
    }

    // The empty callback is deliberate: the subscription is there to keep the provider in use
    // until teardown.
    template <class P> void watch(const P& provider) {
        subscriptions.push_back(container->listen(provider, [] {}));
    }
    static bool until(const std::function<bool()>& done) { return spinUntil(done, 5000); }

public:
    // The four numbers are not checked against one another. For 45 rows at 20 a page the caller
    // passes meta(1, 3, 20, 45), having rounded 2.25 pages up to 3 itself.
    static QJsonObject meta(int page, int lastPage, int perPage, int total) {
        return QJsonObject{{"current_page", page},
                           {"last_page", lastPage},
                           {"per_page", perPage},
                           {"total", total}};
    }
    // Entries of `extra` replace defaults of the same key: request("7", "pending", {{"amount",
    // 5}}) keeps invoice INV-7 but has amount 5. A key can be overwritten this way, not removed.
    static QJsonObject request(const char* id, const char* status, const QJsonObject& extra = {}) {
        QJsonObject json{{"id", id},
                         {"invoice_no", QStringLiteral("INV-%1").arg(QLatin1String(id))},
                         {"amount", 1234567},
                         {"status", status},
                         {"bank", QJsonObject{{"name", "KBZ Bank"}}},
                         {"transfer_date", "2026-03-02"},
                         {"created_at", "2026-03-02T04:30:00Z"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            json.insert(it.key(), it.value());
        }
        return json;
    }
    // The path comes from the JSON's own id, which must be a string: toString() gives an empty
    // string for a number.
    void serveRequest(const QJsonObject& json) {
        h.backend.onJson("GET", "/deposit/requests/" + json.value("id").toString(), 200,
                         QJsonObject{{"data", json}});
    }

    // Declared before the container so that it is destroyed after it; the container holds the
    // address of its clock.
    ApiHarness h;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    std::shared_ptr<DepositSaveDialog> dialog = std::make_shared<DepositSaveDialog>();
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    QLabel* home = nullptr;
};
