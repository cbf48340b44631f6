/*
 * Takes one top-up from the checkout to the success page against the seeded dev backend, with a
 * real upload and a real settle request over loopback. The pages and the test meet in the
 * container: the test acts on widgets and reads the outcome from the draft provider. Two clocks
 * run side by side: the server judges the slip's age in real time, while the retry and the polls
 * wait on the container's clock, which moves only when the test advances it. So the test first
 * waits for an answer and then moves the clock.
 */
#include "api_harness.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "dev_accounts.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"
#include "features/deposit/presentation/offered/deposit_amount_preset_grid.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/offered/deposit_result_page.h"
#include "features/deposit/presentation/offered/deposit_summary_card.h"
#include "features/deposit/presentation/offered/deposit_waiting_page.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/deposit/presentation/pages/deposit_checkout_page.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/bank_provider_chip.h"
#include "features/deposit/presentation/widgets/deposit_bank_picker.h"
#include "features/deposit/presentation/widgets/deposit_slip_panel.h"
#include "features/deposit/presentation/widgets/slip_upload_field.h"
#include "features/deposit/presentation/widgets/transfer_date_field.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations_scope.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/env.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The seeded world with its upload server, Aung Min Thu signed in, and the top-up flow on a
// navigator over the app's own deposit providers: what a person does once the deposit page
// opens the checkout.
class DepositFlowDevWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeding comes before the lookup by email below, which stops the setup if the account
        // isn't there.
        seedWorld(h.backend);
        ASSERT_TRUE(DevUploads::of(h.backend).listen());
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        const QString token = accounts.signIn(*user, QStringLiteral("deposit-device"),
                                              QStringLiteral("desktop"), QStringLiteral("Desk"));
        // The API harness and the upload wiring keep separate token stores, so both get the token;
        // otherwise uploads and deposits would not come from the same signed-in user.
        h.tokens->setToken(token);
        wiring.tokens->setToken(token);
        // Set after listen() has succeeded, since the base URL is that of the running server, and
        // before a page can start an upload.
        Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                                   DevUploads::of(h.backend).baseUrl());
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                depositRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<DepositRemoteDatasource>(*h.service)),
                paymentProviderRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<PaymentProviderRemoteDatasource>(*h.service)),
            },
            &h.time);
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        // This home route is depth 1, the depth the test expects again once the flow is left.
        navigator->setHome(new QLabel(QStringLiteral("deposit page")), QStringLiteral("deposit"));
        new AppLocalizationsScope(navigator.get());
        navigator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }
    void TearDown() override {
        // The pages go before the container they read from. The clock then moves a minute so that
        // waits still pending on it run out while the container exists.
        navigator.reset();
        // Widgets given to deleteLater() are not deleted by plain event processing here, so their
        // deletion is forced before the container goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.time.advance(60000);
        container.reset();
        // The clipboard outlasts the fixture, so the pasted image is taken off it.
        QGuiApplication::clipboard()->clear();
    }

    // Gives null when the top route is no PageRoute or carries another kind of page, so it serves
    // both as a lookup and as a condition to wait on.
    template <class Page> Page* top() {
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        return route ? qobject_cast<Page*>(route->page()) : nullptr;
    }
    static bool until(const std::function<bool()>& done) { return spinUntil(done, 10000); }
    // POST "/debug/deposits" over loopback, as a person at the dev backend would.
    int settle(const QJsonObject& body) {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(h.url(QStringLiteral("/debug/deposits"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        // The local loop keeps events running until the reply finishes, which a backend living in
        // this process needs in order to answer at all.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Without an HTTP response the attribute is empty and the result is 0, so a failed
        // connection can't pass for the expected 200.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    TestDirs dirs;
    ApiHarness h;
    // Built from the harness's backend, so it has to stay declared after the harness.
    UploadWiring wiring{h.backend};
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Navigator> navigator;
};

} // namespace

TEST_F(DepositFlowDevWorld, APastedSlipTopUpIsFiledApprovedAndShownAsDone) {
    DepositFlowRoutes::openCheckout(navigator.get(), *container);
    DepositCheckoutPage* page = top<DepositCheckoutPage>();
    ASSERT_NE(page, nullptr);
    // Reads the provider anew on each call, so a wait sees the current draft and not one captured
    // earlier.
    const auto draft = [&]() -> const DepositCheckoutState& {
        return container->read(depositCheckoutProvider).state();
    };

    // The seeded banks: transfers only, the first chosen.
    ASSERT_TRUE(until([&] { return page->bankPicker()->chips().size() == 3; }));
    EXPECT_EQ(page->bankPicker()->chips()[0]->provider().name, QStringLiteral("KBZ Bank"));
    EXPECT_TRUE(page->bankPicker()->chips()[0]->isSelected());

    page->amountGrid()->chips()[2]->click(); // 50,000 Ks
    TransferDateField* date = page->slipPanel()->dateField();
    date->box()->click();
    auto* picker = navigator->currentRoute()->view()->findChild<CustomDatePickerDialog*>();
    ASSERT_NE(picker, nullptr);
    // Confirmed without picking a day, the dialog gives today's date, which the next line waits
    // for.
    picker->confirmButton()->click();
    ASSERT_TRUE(until([&] { return draft().transferDate == QDate::currentDate(); }));

    // A screenshot of the slip, pasted with Ctrl+V.
    QImage slip(320, 480, QImage::Format_RGB32);
    slip.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    slip.save(&buffer, "PNG");
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(mime);
    SlipUploadField* field = page->slipPanel()->slipField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(until([&] { return draft().slipFile.has_value(); }));
    // Copied out of the draft because the path is needed again after filing, to check that the
    // file is gone.
    const QString pasted = *draft().slipFile;
    EXPECT_TRUE(QFile::exists(pasted));
    // The file path and the upload id arrive separately: the path once the paste is stored on
    // disk, the id once the server has taken the upload. Filing needs the id.
    ASSERT_TRUE(until([&] { return draft().slipUploadId.has_value(); }))
        << draft().slipError.value_or("no error").toStdString();
    ASSERT_NE(field->preview(), nullptr);

    // Filed at once, the slip is usually still too fresh for the server: the draft tries once
    // more a second later.
    CommonButton* confirm = page->summaryCard()->confirmButton();
    ASSERT_TRUE(confirm->hasAction());
    confirm->click();
    // The server's half second is real time, the retry's second the container's clock: the
    // clock moves only once the slip is old enough, in small steps.
    QElapsedTimer sinceUpload;
    sinceUpload.start();
    ASSERT_TRUE(until([&] {
        // 600 ms leaves a margin over the server's half second. From then on each pass adds 100 ms
        // of virtual time, so the retry's second is over after about ten passes.
        if (sinceUpload.elapsed() > 600) {
            h.time.advance(100);
        }
        return top<DepositWaitingPage>() != nullptr;
    })) << draft().submitError.value_or("no error").toStdString();
    // One POST if the slip was already old enough, two if the first was refused and retried.
    EXPECT_LE(h.backend.requestsTo("/deposit", "POST").size(), 2);
    EXPECT_TRUE(navigator->findChildren<CommonInfoDialog*>().isEmpty());
    EXPECT_FALSE(QFile::exists(pasted)) << "the pasted slip went with the filed draft";
    const QString id = top<DepositWaitingPage>()->requestId();

    // The next poll is armed once the first answer is in: only then does moving the clock
    // bring it.
    ASSERT_TRUE(until([&] {
        return !h.backend.requestsTo(QStringLiteral("/deposit/requests/") + id).isEmpty() &&
               container->read(depositRequestSettlementProvider(id)).hasValue();
    }));
    // Approved at the dev backend; the waiting page's next poll sees it.
    EXPECT_EQ(settle({{"id", id}, {"action", "approve"}}), 200);
    // One whole polling interval of 10 s, so a single step brings the poll that sees the approval.
    h.time.advance(10000);
    ASSERT_TRUE(until([&] { return top<DepositResultPage>() != nullptr; }));
    DepositResultPage* result = top<DepositResultPage>();
    EXPECT_EQ(result->title()->text(), QStringLiteral("Deposit Successful!"));
    // The amount comes from the third preset and the bank from the preselected first chip, so this
    // text shows both choices carried through to the result.
    EXPECT_EQ(result->message()->text(),
              QStringLiteral("You have successfully deposited 50,000 Ks from KBZ Bank."));

    result->goBackButton()->click();
    // Only the home route is left: going back removes the checkout along with the result page.
    EXPECT_EQ(navigator->depth(), 1);
}
