/*
 * Shows a navigator with a plain label as its home and opens the checkout page on top of it, with
 * banks, uploads and deposit replies all coming from the fake backend. A test usually scripts the
 * answers with depositReplies(), opens the page, fills the draft with fillIn() and then looks at
 * the route, the dialogs or the number of posts. The helpers read the draft from the provider
 * container, so a test sees the same state as the page. Setup and teardown depend on their order,
 * because the screens need the backend and the container as long as they exist.
 */
#pragma once

#include "deposit_fixture.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "common_widget/dialogs/common_info_dialog.h"
#include "features/deposit/presentation/offered/deposit_amount_preset_grid.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/pages/deposit_checkout_page.h"
#include "features/deposit/presentation/widgets/deposit_slip_panel.h"
#include "features/deposit/presentation/widgets/slip_upload_field.h"
#include "features/deposit/presentation/widgets/transfer_date_field.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations_scope.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

// The flow's screens on a real navigator over the fake backend: three banks and a wallet,
// slips taken by the scripted upload server.
class DepositScreensTest : public DepositFixture {
protected:
    void SetUp() override {
        DepositFixture::SetUp();
        wiring = std::make_unique<UploadWiring>(h.backend);
        uploads = std::make_unique<ScriptedUploadServer>(h.backend);
        // Registered before any page opens, because fillIn() waits for the checkout to pick a bank
        // from this reply.
        h.backend.onJson("GET", "/subscription/banks", 200, QJsonObject{{"data", banks()}});
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        home = new QLabel(QStringLiteral("deposit page"));
        navigator->setHome(home, QStringLiteral("deposit"));
        new AppLocalizationsScope(navigator.get());
        navigator->show();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown() still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }
    // The screens go first, while the container and the backend they use still exist. The upload
    // helpers go last, after the base fixture, in the reverse of the order they were made.
    void TearDown() override {
        navigator.reset();
        // Objects released with deleteLater() stay alive until this event reaches them. Sending it
        // by hand destroys them now, not at some later turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Uploads and retries still waiting on the clock.
        h.time.advance(60000);
        DepositFixture::TearDown();
        uploads.reset();
        wiring.reset();
    }

public:
    static QJsonObject bank(const char* id, const char* name, const char* type) {
        return QJsonObject{{"id", id},
                           {"code", id},
                           {"name", name},
                           {"type", type},
                           {"account_number", "0123 4567 8901"}};
    }
    static QJsonArray banks() {
        return QJsonArray{bank("bank-kbz", "KBZ Bank", "bank_transfer"),
                          bank("wallet-kpay", "KBZPay", "digital"),
                          bank("bank-aya", "AYA Bank", "bank_transfer"),
                          bank("bank-cb", "CB Bank", "bank_transfer")};
    }

    // Returns null if the top route is not a page route or its page is not the checkout. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value, so callers should
    // check the pointer.
    DepositCheckoutPage* openCheckout() {
        DepositFlowRoutes::openCheckout(home, *container);
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        EXPECT_TRUE(route && route->name() == QLatin1String(DepositFlowRoutes::checkout));
        return route ? qobject_cast<DepositCheckoutPage*>(route->page()) : nullptr;
    }
    const DepositCheckoutState& draft() { return container->read(depositCheckoutProvider).state(); }
    QString topRouteName() const { return navigator->currentRoute()->name(); }
    QList<CommonInfoDialog*> dialogs() const {
        return navigator->findChildren<CommonInfoDialog*>();
    }
    qsizetype posts() const { return h.backend.requestsTo("/deposit", "POST").size(); }

    // The name is part of the content, so two slips with different names also differ in their
    // bytes. The file is closed when the function returns, so its content is written out before
    // anyone drops it.
    QString slipFile(const QString& name) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("slip of " + name.toUtf8());
        return path;
    }
    // Amount, the seeded bank, a date and a slip dropped and uploaded.
    void fillIn(DepositCheckoutPage* page, const QString& slip = QStringLiteral("slip.png")) {
        ASSERT_TRUE(until([&] { return draft().bankId.has_value(); }));
        container->read(depositCheckoutProvider).selectPreset(50000);
        container->read(depositCheckoutProvider).setTransferDate(QDate(2026, 3, 2));
        page->slipPanel()->slipField()->drop({QUrl::fromLocalFile(slipFile(slip))});
        ASSERT_TRUE(until([&] { return draft().slipUploadId.has_value(); }));
    }
    // Gives the replies in order and then repeats the last one. With {refused, created} the first
    // post gets 422, the second and later ones 201. The list must not be empty, because first()
    // needs an element.
    void depositReplies(QList<FakeHttpReply> replies) {
        // Shared, so that copies of the handler use up the same list and do not each start again
        // from the first reply.
        auto left = std::make_shared<QList<FakeHttpReply>>(std::move(replies));
        h.backend.on("POST", "/deposit", [left](const FakeHttpRequest&) {
            return left->size() > 1 ? left->takeFirst() : left->first();
        });
    }
    static FakeHttpReply refused(const char* key) {
        return FakeHttpReply::json(422, QJsonObject{{"message", key}});
    }
    // The amount equals the preset that fillIn() picks. Without a reason the key is left out
    // altogether, which is not the same as sending an empty one.
    static QJsonObject request(const char* id, const char* status, const char* reason = nullptr) {
        QJsonObject json{{"id", id},
                         {"amount", 50000},
                         {"status", status},
                         {"bank", QJsonObject{{"name", "KBZ Bank"}}}};
        if (reason) {
            json.insert("reject_reason", reason);
        }
        return json;
    }
    static FakeHttpReply created(const char* id) {
        return FakeHttpReply::json(201, QJsonObject{{"data", request(id, "pending_verification")}});
    }

    TestDirs dirs;
    std::unique_ptr<UploadWiring> wiring;
    std::unique_ptr<ScriptedUploadServer> uploads;
    std::unique_ptr<Navigator> navigator;
    QLabel* home = nullptr;
};
