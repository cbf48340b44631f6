/*
 * Shows the purchase token page in a real window without real waiting. One virtual clock serves
 * the provider container and the toasts, and the secure store and error reporting are overridden
 * with in-memory and silent ones. advance() moves the clock and then calls settle(), because a
 * step taken when a wait ends can leave page changes and deletions queued. TearDown removes the
 * widgets before the container they read from.
 */
#pragma once

#include "recording_toasts.h"
#include "silent_report_scope.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/domain/company.h"
#include "features/token_management/presentation/pages/purchase_token_page.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The token wallet's pages on a real navigator over virtual time: the purchase token page at
// the bottom, the toasts recorded, the session's company "Acme Trading".
class TokenWalletScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
                errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
            },
            &time);
        Company company;
        company.id = QStringLiteral("company-1");
        company.name = QStringLiteral("Acme Trading");
        // Set before the page is built, so that the first view already has a company name to show.
        container->read(sessionProvider).updateCurrentCompany(company);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
        // With animations off, a test can check the top route right after settle().
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        scope = new AppLocalizationsScope(navigator.get());
        page = new PurchaseTokenPage(*container, true);
        navigator->setHome(page, QStringLiteral("settings/purchase_token"));
        navigator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }
    void TearDown() override {
        navigator.reset();
        // Widgets queued with deleteLater() have to go while the container still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Waits still pending on the clock.
        time.advance(10000);
        container.reset();
        // AppToast was given the addresses of this fixture's members, so they are taken back
        // before the members are destroyed.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // The page on top of the navigator, if it is a `T`.
    template <class T> T* top() const {
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        return route ? qobject_cast<T*>(route->page()) : nullptr;
    }
    QString topName() const { return navigator->currentRoute()->name(); }
    // Lets the deferred steps (a page replacing itself, deletions) run.
    static void settle() {
        // One round can queue work for the next, hence three. Deletions are sent explicitly
        // because processEvents() alone does not deliver deferred deletes.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void advance(qint64 ms) {
        time.advance(ms);
        settle();
    }

public:
    // Declared first and therefore destroyed last, since the container is given its address.
    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container;
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    AppLocalizationsScope* scope = nullptr;
    PurchaseTokenPage* page = nullptr;
};
