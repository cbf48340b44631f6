/*
 * Tests the deposit flow with scripted backend replies: the silent retry of a refused slip,
 * refusals, rejection and approval, the checkout's layout, the backdrop's cached blur and the
 * dropping of an abandoned draft. The flow tests script the replies, open the checkout, act on its
 * widgets, and then compare the top route, the draft in the container and the requests the backend
 * recorded. Retries, polls and the disposal of unused providers wait on the virtual clock, so a
 * test has to let an answer arrive before advancing it.
 */
#include "deposit_screens_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"
#include "features/deposit/presentation/offered/deposit_result_page.h"
#include "features/deposit/presentation/offered/deposit_summary_card.h"
#include "features/deposit/presentation/offered/deposit_waiting_page.h"
#include "features/deposit/presentation/offered/payment_flow_background_blobs.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"

#include <QPainter>

namespace {

class DepositFlowTest : public DepositScreensTest {
public:
    // Null when another kind of page or route is on top, which lets tests wait for a page to
    // appear or check that it hasn't been replaced.
    template <class Page> Page* top() {
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        return route ? qobject_cast<Page*>(route->page()) : nullptr;
    }
    // A failed ASSERT leaves only this helper, not the calling test: the button is then not
    // clicked, and the test goes on to fail at its next wait.
    void confirm(DepositCheckoutPage* page) {
        CommonButton* button = page->summaryCard()->confirmButton();
        ASSERT_TRUE(button->hasAction());
        button->click();
    }
    // Until the page on top is the waiting page for `id`.
    bool waitingFor(const QString& id) {
        return until([&] {
            auto* waiting = top<DepositWaitingPage>();
            return waiting && waiting->requestId() == id;
        });
    }
};

} // namespace

// A slip refused as not claimable gets exactly one more POST. If that is filed the person sees no
// dialog; if it is refused too, they see one.
TEST_F(DepositFlowTest, OneRefusedSlipIsRetriedSilentlyAndTwoGiveOneDialog) {
    const struct {
        const char* what;
        QList<FakeHttpReply> replies;
        qsizetype posts;
        int dialogs;
    } cases[] = {
        {"refused, then filed", {refused("deposit_slip_not_claimable"), created("dep-7")}, 2, 0},
        {"refused twice", {refused("deposit_slip_not_claimable")}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one backend, so the record is emptied for posts() to count this case
        // alone.
        h.backend.clearRequests();
        depositReplies(c.replies);
        DepositCheckoutPage* page = openCheckout();
        ASSERT_NE(page, nullptr);
        fillIn(page);
        confirm(page);
        // The clock moves on in small steps: the retry's wait starts only once the refusal
        // is in.
        ASSERT_TRUE(until([&] {
            if (posts() < 2) {
                h.time.advance(100);
            }
            // The second POST is recorded before its answer is handled, so the wait also needs the
            // draft to have stopped submitting.
            return posts() == 2 && !draft().isSubmitting;
        }));
        // Far longer than the one-second wait before a retry, so a third POST would have gone out
        // by the time the count is checked.
        h.time.advance(5000);
        QCoreApplication::processEvents();
        EXPECT_EQ(posts(), c.posts) << "never a third time";
        EXPECT_EQ(dialogs().size(), c.dialogs);
        if (c.dialogs == 0) {
            EXPECT_TRUE(waitingFor(QStringLiteral("dep-7")));
            EXPECT_EQ(topRouteName(), QLatin1String(DepositFlowRoutes::waiting));
        } else {
            CommonInfoDialog* dialog = dialogs().first();
            EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Sorry!"));
            EXPECT_EQ(dialog->messageLabel()->text(),
                      QStringLiteral(
                          "This payment slip can't be used. Upload a new slip and try again."));
            dialog->okButton()->click();
            // Dismissing the dialog is what clears the error from the draft; the checkout stays
            // open for a new slip.
            ASSERT_TRUE(until([&] { return !draft().submitError; }));
            EXPECT_EQ(topRouteName(), QLatin1String(DepositFlowRoutes::checkout));
        }
        // The next case needs a new draft: the pages are popped and really deleted, and then the
        // clock moves so that the providers they leave unused are disposed of.
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.time.advance(60000);
    }
}

// A refusal is shown as a dialog only while the checkout is the top route. Under another route the
// error code just stays in the draft.
TEST_F(DepositFlowTest, ARefusalUnderAnotherRouteStaysInTheDraft) {
    depositReplies({refused("transfer_date_future")});
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    fillIn(page);
    confirm(page);
    // Something else comes over the checkout while the POST is out.
    navigator->push(new PageRoute(new QLabel(QStringLiteral("over")), QStringLiteral("other")));
    ASSERT_TRUE(until([&] { return draft().submitError.has_value(); }));
    // Gives a dialog the chance to open, so that finding none means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(draft().submitError, QStringLiteral("transfer_date_future"));
    EXPECT_EQ(topRouteName(), QStringLiteral("other"));
}

TEST_F(DepositFlowTest, ARejectedTopUpOffersARetryWithTheSlipToChooseAgain) {
    depositReplies({created("dep-8")});
    // A pending first answer keeps the waiting page up, so the rejection can only come from a
    // later poll.
    h.backend.onJson("GET", "/deposit/requests/dep-8", 200,
                     QJsonObject{{"data", request("dep-8", "pending_verification")}});
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    fillIn(page);
    confirm(page);
    ASSERT_TRUE(waitingFor(QStringLiteral("dep-8")));
    // The poll is armed once the first answer is in.
    ASSERT_TRUE(until([&] {
        // A recorded request doesn't mean its answer has arrived, so the provider must hold a
        // value too. Moving the clock earlier would find no poll armed.
        return h.backend.requestsTo("/deposit/requests/dep-8").size() == 1 &&
               container->read(depositRequestSettlementProvider("dep-8")).hasValue();
    }));

    // Rejected on the server; the next poll, 10 s on, sees it.
    h.backend.onJson("GET", "/deposit/requests/dep-8", 200,
                     QJsonObject{{"data", request("dep-8", "rejected", "Blurred slip")}});
    // Split as 9 s and 1 s to pin the interval: at 9 s the waiting page must still be on top, at
    // 10 s the poll goes out.
    h.time.advance(9000);
    QCoreApplication::processEvents();
    EXPECT_NE(top<DepositWaitingPage>(), nullptr);
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return top<DepositResultPage>() != nullptr; }));
    DepositResultPage* result = top<DepositResultPage>();
    EXPECT_EQ(topRouteName(), QLatin1String(DepositFlowRoutes::result));
    // Home, checkout and result make three; a result pushed over the waiting page would make four.
    EXPECT_EQ(navigator->depth(), 3) << "the result replaced the waiting page";
    EXPECT_EQ(result->title()->text(), QStringLiteral("Deposit Failed!"));
    EXPECT_EQ(result->message()->text(),
              QStringLiteral("Your deposit of 50,000 Ks was not approved."));
    ASSERT_NE(result->reason(), nullptr);
    EXPECT_EQ(result->reason()->text(), QStringLiteral("Reject Reason: Blurred slip"));
    EXPECT_EQ(result->secondaryButton()->text(), QStringLiteral("Payment Retry"));

    result->secondaryButton()->click();
    // Compares pointers: the retry returns to the checkout that was still below, not to a newly
    // opened one. The amount, bank and date stay in its draft, and only the slip is gone, which
    // disables the confirm button.
    ASSERT_EQ(top<DepositCheckoutPage>(), page);
    EXPECT_EQ(draft().amount(), 50000);
    EXPECT_EQ(draft().bankId, QStringLiteral("bank-kbz"));
    EXPECT_EQ(draft().transferDate, QDate(2026, 3, 2));
    EXPECT_FALSE(draft().slipFile);
    EXPECT_FALSE(page->summaryCard()->confirmButton()->hasAction());
    EXPECT_EQ(page->slipPanel()->slipField()->removeButton(), nullptr);

    // Choosing a file isn't enough to confirm: the button gets its action back only once the
    // upload has given the draft an id.
    page->slipPanel()->slipField()->drop({QUrl::fromLocalFile(slipFile("again.png"))});
    EXPECT_FALSE(page->summaryCard()->confirmButton()->hasAction()) << "still uploading";
    ASSERT_TRUE(until([&] { return draft().slipUploadId.has_value(); }));
    EXPECT_TRUE(page->summaryCard()->confirmButton()->hasAction());
}

TEST_F(DepositFlowTest, GoBackAfterSuccessLeavesTheFlowWithTheBalanceFetchedAgain) {
    h.backend.onJson("GET", "/deposit/balance", 200, QJsonObject{{"balance", 120000}});
    // The deposit page under the flow watches the balance.
    watch(depositBalanceProvider);
    // The first balance must be in before the flow starts, so that its request isn't mistaken
    // later for the refetch.
    ASSERT_TRUE(until([&] { return container->read(depositBalanceProvider).state().hasValue(); }));
    depositReplies({created("dep-9")});
    // Approved in the very first answer, so the result page comes without moving the clock.
    h.backend.onJson("GET", "/deposit/requests/dep-9", 200,
                     QJsonObject{{"data", request("dep-9", "approved")}});
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    fillIn(page);
    confirm(page);
    ASSERT_TRUE(until([&] { return top<DepositResultPage>() != nullptr; }));
    DepositResultPage* result = top<DepositResultPage>();
    EXPECT_EQ(result->title()->text(), QStringLiteral("Deposit Successful!"));
    EXPECT_EQ(result->message()->text(),
              QStringLiteral("You have successfully deposited 50,000 Ks from KBZ Bank."));
    EXPECT_EQ(result->reason(), nullptr);
    EXPECT_EQ(result->secondaryButton()->text(), QStringLiteral("Download Receipt"));
    // The page is laid out for the window's width once its layout runs.
    EXPECT_TRUE(until([&] { return result->goBackButton()->width() == 230; }))
        << result->goBackButton()->width();

    // Counted just before leaving, so the one extra request belongs to the way out. The watch
    // above stands in for the deposit page, which would show the new balance.
    const qsizetype balances = h.backend.requestsTo("/deposit/balance").size();
    result->goBackButton()->click();
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(topRouteName(), QStringLiteral("deposit"));
    ASSERT_TRUE(
        until([&] { return h.backend.requestsTo("/deposit/balance").size() == balances + 1; }));
}

TEST_F(DepositFlowTest, TheCheckoutPutsTheSummaryBesideTheFormOnlyOnADesktopWindow) {
    const struct {
        QSize window;
        bool twoColumns;
    } cases[] = {{{1280, 800}, true}, {{700, 900}, false}};
    for (const auto& c : cases) {
        // Resized before the checkout opens, so the page is built at the width under test: 1280
        // gives two columns, 700 puts the summary below the slip panel and the presets in two
        // columns.
        navigator->resize(c.window);
        DepositCheckoutPage* page = openCheckout();
        ASSERT_NE(page, nullptr);
        // Lets the layout run; the positions and widths read below aren't settled before that.
        QCoreApplication::processEvents();
        EXPECT_EQ(page->isTwoColumns(), c.twoColumns);
        if (c.twoColumns) {
            EXPECT_EQ(page->summaryCard()->width(), DepositCheckoutPage::summaryWidth);
            EXPECT_GT(page->summaryCard()->x(), page->amountGrid()->x());
        } else {
            EXPECT_GT(page->summaryCard()->y(), page->slipPanel()->y());
            EXPECT_EQ(page->amountGrid()->columns(), 2);
        }
        navigator->popUntilFirst();
    }
}

TEST(DepositBackdropTest, TheBlurIsMadeOncePerSize) {
    PaymentFlowBackgroundBlobs blobs;
    blobs.resize(800, 600);
    QImage target(800, 600, QImage::Format_ARGB32_Premultiplied);
    // The counter is static and shared by all instances, so the test compares against its value at
    // the start rather than zero.
    const int before = PaymentFlowBackgroundBlobs::renders();
    blobs.render(&target);
    blobs.render(&target);
    EXPECT_EQ(PaymentFlowBackgroundBlobs::renders(), before + 1);
    // A new size makes the kept picture useless: two renders at 800x600 count once and this one
    // adds the second, hence before + 2.
    blobs.resize(600, 600);
    blobs.render(&target);
    EXPECT_EQ(PaymentFlowBackgroundBlobs::renders(), before + 2);
    // Blurred: no hard edge is left where the top-left circle ends.
    const QImage picture = PaymentFlowBackgroundBlobs::picture(QSize(800, 600), false);
    // Three samples going outwards from the circle, with the alpha falling at each step.
    const int inside = qAlpha(picture.pixel(100, 100));
    const int edge = qAlpha(picture.pixel(400, 100));
    const int outside = qAlpha(picture.pixel(700, 60));
    EXPECT_GT(inside, edge);
    EXPECT_GT(edge, outside);
}

// An abandoned draft must not come back in the next checkout, not even when an upload is still out
// as the person leaves.
TEST_F(DepositFlowTest, LeavingTheFlowForgetsTheDraft) {
    const struct {
        const char* what;
        bool slipGoingUp;
    } cases[] = {{"a draft", false}, {"a draft whose slip is still going up", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.slipGoingUp) {
            // The handler never answers, so the upload stays under way while the flow is left.
            h.backend.onDeferred("POST", UploadWiring::uploadPath,
                                 [](const FakeHttpRequest&, FakeHttpResponder*) {});
        }
        DepositCheckoutPage* page = openCheckout();
        ASSERT_NE(page, nullptr);
        // The bank is chosen without a click once the list has loaded; waiting for it means the
        // draft is past its initial load when it is edited.
        ASSERT_TRUE(until([&] { return draft().bankId.has_value(); }));
        container->read(depositCheckoutProvider).selectPreset(30000);
        if (c.slipGoingUp) {
            page->slipPanel()->slipField()->drop({QUrl::fromLocalFile(slipFile("slow.png"))});
            // No wait here: the draft counts as uploading as soon as drop() returns.
            ASSERT_TRUE(draft().isUploadingSlip);
        }
        page->topBar()->goBack();
        // Deleting the page is what ends its use of the draft provider; until then the provider is
        // kept alive and the clock step below would not remove it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Unused providers go on the container's clock.
        h.time.advance(1);
        // Asked before the next checkout opens, as that and draft() read the provider and would
        // bring it back.
        EXPECT_FALSE(container->exists(depositCheckoutProvider));
        page = openCheckout();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(draft().selectedPreset);
        EXPECT_FALSE(draft().slipFile);
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
