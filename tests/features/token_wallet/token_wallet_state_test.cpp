/*
 * Checks how the token wallet's state turns user edits into visible ledger rows, checkout amounts
 * and a QR countdown. Ledger cases filter the loaded rows first and cut a page from what is left,
 * then repeat the path through the list notifier, where draft edits wait for a search.
 * Provider-based tests start a watch before reading the notifier, and time moves when the test
 * advances the fake clock in milliseconds. Order matters within a test, because each step builds
 * on the state left by the one before.
 */
#include "token_wallet_fixture.h"

namespace {

QStringList viewIds(const TokenLedgerView& view) {
    QStringList out;
    for (const TokenTransaction& row : view.rows) {
        out << row.id;
    }
    return out;
}

// One row of the ledger table. An empty tab means both transaction types. The page is the one
// asked for, while currentPage is the one expected after clamping, so the two may differ. The rows
// are compared in order, not as a set.
struct LedgerCase {
    const char* name;
    PurchaseTokenFilter filter;
    std::optional<TokenTransactionType> tab;
    int page;
    QStringList rows;
    int total;
    int totalPages;
    int currentPage;
};

using TokenWalletStateTest = TokenWalletFixture;

TEST_F(TokenWalletStateTest, TheLedgerViewByFilterTabAndPage) {
    const QList<TokenTransaction> ledger = loadedLedger();
    // The expected totals are written out by hand against these nine rows, so a ledger of another
    // size ends the test before the table can report misleading differences.
    ASSERT_EQ(ledger.size(), 9);
    using enum TokenTransactionType;
    const QDate day(2025, 11, 2);
    // With nine rows and six to a page, the unfiltered ledger has two pages holding six and three
    // rows. The four top-ups and five expenses add up to the same nine. Equal start and end dates
    // still match txn-005, so both bounds are inclusive. An empty result counts as one page, which
    // is why asking for page 3 there gives page 1.
    const LedgerCase cases[] = {
        {"page 1",
         {},
         {},
         1,
         {"txn-001", "txn-002", "txn-003", "txn-004", "txn-005", "txn-006"},
         9,
         2,
         1},
        {"page 2", {}, {}, 2, {"txn-007", "txn-008", "txn-009"}, 9, 2, 2},
        {"beyond the last page shows the last",
         {},
         {},
         7,
         {"txn-007", "txn-008", "txn-009"},
         9,
         2,
         2},
        {"below page 1 shows page 1",
         {},
         {},
         0,
         {"txn-001", "txn-002", "txn-003", "txn-004", "txn-005", "txn-006"},
         9,
         2,
         1},
        {"top up", {}, topUp, 1, {"txn-003", "txn-005", "txn-007", "txn-009"}, 4, 1, 1},
        {"expense",
         {},
         expense,
         1,
         {"txn-001", "txn-002", "txn-004", "txn-006", "txn-008"},
         5,
         1,
         1},
        {"MEETING with blanks", {"  MEETING  "}, {}, 1, {"txn-006"}, 1, 1, 1},
        {"one day, whole", {"", day, day}, {}, 1, {"txn-005"}, 1, 1, 1},
        {"range across rows",
         {"kbz", QDate(2025, 9, 8), QDate(2025, 12, 22)},
         {},
         1,
         {"txn-003", "txn-005", "txn-009"},
         3,
         1,
         1},
        {"nothing left", {"meeting"}, topUp, 3, {}, 0, 1, 1},
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<TokenTransaction> kept;
        for (const TokenTransaction& row : ledger) {
            if (tokenRowMatches(row, c.filter, c.tab)) {
                kept.append(row);
            }
        }
        // Paging works on the rows that passed the filter, so total and totalPages describe the
        // filtered ledger. Cutting pages first would lose matches: txn-009 in the range case lies
        // beyond the first six rows.
        const TokenLedgerView view = TokenLedgerView::page(kept, c.page);
        EXPECT_EQ(viewIds(view), c.rows);
        EXPECT_EQ(view.total, c.total);
        EXPECT_EQ(view.totalPages, c.totalPages);
        EXPECT_EQ(view.currentPage, c.currentPage);
    }
}

TEST_F(TokenWalletStateTest, FiltersCompareTrimmedButNotCaseFolded) {
    EXPECT_EQ(PurchaseTokenFilter{" meeting "}, PurchaseTokenFilter{"meeting"});
    // Filters that compare equal must hash equal, or a hashed lookup could miss an entry whose
    // query differs just in outer blanks.
    EXPECT_EQ(qHash(PurchaseTokenFilter{" meeting "}), qHash(PurchaseTokenFilter{"meeting"}));
    EXPECT_FALSE(PurchaseTokenFilter{"MEETING"} == PurchaseTokenFilter{"meeting"});
    EXPECT_TRUE(PurchaseTokenFilter{"   "}.isEmpty());
    const PurchaseTokenFilter dated{"x", QDate(2025, 1, 1), QDate(2025, 2, 1)};
    // A clear flag wins over a given date.
    const PurchaseTokenFilter cleared = dated.copyWith({}, QDate(2025, 1, 5), {}, true);
    // The empty third argument keeps the end date at 1 February, while the flag removes the start
    // date even though 5 January was passed.
    EXPECT_FALSE(cleared.startDate);
    EXPECT_EQ(cleared.endDate, QDate(2025, 2, 1));
}

TEST_F(TokenWalletStateTest, OnlySearchResetTabAndPageChangeWhatTheLedgerShows) {
    watch(pagedTokenLedgerProvider);
    // The ledger loads asynchronously; without this step the provider would still be loading and
    // the hasValue check below would stop the test.
    time.advance(300);
    PurchaseTokenListNotifier& list = container->read(purchaseTokenListProvider);
    int ledgerChanges = 0;
    subscriptions.push_back(container->listen(pagedTokenLedgerProvider, [&] { ++ledgerChanges; }));
    const auto shown = [&] { return container->read(pagedTokenLedgerProvider); };
    ASSERT_TRUE(shown().hasValue());
    EXPECT_EQ(shown().value().total, 9);

    list.selectPage(2);
    EXPECT_EQ(shown().value().currentPage, 2);
    list.editQuery("report");
    list.editStartDate(QDate(2025, 11, 1));
    list.editEndDate(QDate(2026, 1, 31));
    // Counting restarts here, so the zero expected below covers the three date edits that follow.
    // The page check after it also shows that the earlier query and date edits did not move the
    // ledger off page 2.
    ledgerChanges = 0;
    // A start after the end drops the end; an end before the start is taken as given.
    list.editStartDate(QDate(2026, 2, 10));
    EXPECT_FALSE(list.state().draft.endDate);
    list.editEndDate(QDate(2026, 1, 31));
    list.editStartDate(QDate(2025, 11, 1));
    EXPECT_EQ(ledgerChanges, 0);
    EXPECT_EQ(shown().value().currentPage, 2);
    EXPECT_TRUE(list.state().canSearch());
    EXPECT_FALSE(list.state().canReset());

    // Search from page 2 applies the draft on page 1; the same draft again cannot search.
    list.search();
    EXPECT_EQ(list.state().page, 1);
    EXPECT_EQ(viewIds(shown().value()), (QStringList{"txn-001", "txn-002", "txn-004"}));
    EXPECT_FALSE(list.state().canSearch());
    EXPECT_TRUE(list.state().canReset());
    // An empty draft never searches, even with a filter applied.
    list.editQuery("");
    list.editStartDate(std::nullopt);
    list.editEndDate(std::nullopt);
    EXPECT_FALSE(list.state().canSearch());
    list.search();
    // Still the three rows of the applied filter: the refused search left it in place instead of
    // replacing it with the emptied draft.
    EXPECT_EQ(shown().value().total, 3);

    list.selectTab(TokenTransactionType::topUp);
    // The three rows found by the search are expenses, so the top-up tab on the same filter has
    // nothing to show.
    EXPECT_EQ(shown().value().total, 0);
    // The notifier stores the page as asked, even though the empty ledger has a single page;
    // clamping is left to the view. That makes page 4 a usable marker for whether selecting the
    // same tab resets the page.
    list.selectPage(4);
    list.selectTab(TokenTransactionType::topUp); // the same tab: the page stays
    EXPECT_EQ(list.state().page, 4);
    // Reset drops the applied filter and returns to page 1 but keeps the tab, hence four top-ups
    // here and nine rows once the tab is cleared.
    list.reset();
    EXPECT_EQ(list.state().page, 1);
    EXPECT_EQ(list.state().tab, TokenTransactionType::topUp);
    EXPECT_EQ(shown().value().total, 4);
    list.selectTab(std::nullopt);
    EXPECT_EQ(shown().value().total, 9);
}

TEST_F(TokenWalletStateTest, TheLedgerPassesItsLoadingOn) {
    watch(pagedTokenLedgerProvider);
    EXPECT_TRUE(container->read(pagedTokenLedgerProvider).isLoading());
    EXPECT_FALSE(container->read(pagedTokenLedgerProvider).hasValue());
}

TEST_F(TokenWalletStateTest, CheckoutAmountsExcludeEachOtherAndNeedAChannel) {
    time.setNow(QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    watch(purchaseTokenCheckoutProvider);
    PurchaseTokenCheckoutNotifier& checkout = container->read(purchaseTokenCheckoutProvider);
    EXPECT_EQ(checkout.state().transactionDate, QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    EXPECT_FALSE(checkout.state().canConfirm());

    checkout.selectPreset(50'000);
    EXPECT_EQ(checkout.state().amount(), 50'000);
    EXPECT_FALSE(checkout.state().canConfirm()); // no channel yet
    // Choosing the selected preset again clears it, unlike a channel, which stays selected when
    // chosen twice.
    checkout.selectPreset(50'000);
    EXPECT_FALSE(checkout.state().selectedPreset);

    checkout.selectPreset(100'000);
    checkout.editCustomAmount("1,000");
    EXPECT_FALSE(checkout.state().selectedPreset);
    EXPECT_EQ(checkout.state().amount(), 1000);
    checkout.selectChannel(TokenPurchaseChannel::mmqr);
    checkout.selectChannel(TokenPurchaseChannel::mmqr); // no toggle off
    EXPECT_EQ(checkout.state().channel, TokenPurchaseChannel::mmqr);
    EXPECT_TRUE(checkout.state().canConfirm());
    // A preset empties the custom text just as custom text cleared the preset above, so one source
    // supplies the amount. The channel survives the switch.
    checkout.selectPreset(20'000);
    EXPECT_EQ(checkout.state().customAmountText, "");
    EXPECT_EQ(checkout.state().amount(), 20'000);
    EXPECT_EQ(checkout.state().channel, TokenPurchaseChannel::mmqr);

    // The digits are gathered from the text and read as one number, so "a1b2c3" gives 123. Zero,
    // no digits and a value past the qint64 maximum give no amount rather than 0 or a wrapped
    // number.
    const struct {
        const char* text;
        std::optional<qint64> amount;
    } customs[] = {
        {"1,000", 1000},
        {"1000 Ks", 1000},
        {"a1b2c3", 123},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"Ks", std::nullopt},
        {"", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt}, // beyond 64 bits: no amount
    };
    for (const auto& c : customs) {
        SCOPED_TRACE(c.text);
        PurchaseTokenCheckoutState state;
        state.customAmountText = c.text;
        EXPECT_EQ(state.customAmount(), c.amount);
    }
}

TEST_F(TokenWalletStateTest, TheQrCountsDownOnOneTimerAndReissueRestartsIt) {
    watch(tokenQrProvider);
    TokenQrNotifier& qr = container->read(tokenQrProvider);
    // Taken once the notifier is counting, so this number includes its timer. A finished countdown
    // therefore shows as one less, and a reissue that left the old timer running would show as one
    // more.
    const int timersBefore = time.pendingTimers();
    EXPECT_EQ(qr.state().label(), "1:00");
    EXPECT_TRUE(qr.isCounting());
    time.advance(1000);
    EXPECT_EQ(qr.state().label(), "0:59");
    time.advance(54'000);
    EXPECT_EQ(qr.state().label(), "0:05");

    // Reissue while counting: back to 60 with still only one timer.
    qr.reissue();
    EXPECT_EQ(qr.state().secondsLeft, 60);
    EXPECT_EQ(time.pendingTimers(), timersBefore);
    time.advance(59'000);
    EXPECT_EQ(qr.state().label(), "0:01");
    time.advance(1000);
    EXPECT_EQ(qr.state().secondsLeft, 0);
    EXPECT_EQ(qr.state().label(), "0:00");
    EXPECT_FALSE(qr.isCounting());
    EXPECT_EQ(time.pendingTimers(), timersBefore - 1);
    // Further time after the end must not push the seconds below zero.
    time.advance(5000);
    EXPECT_EQ(qr.state().secondsLeft, 0);

    qr.reissue();
    EXPECT_TRUE(qr.isCounting());
    time.advance(2000);
    EXPECT_EQ(qr.state().label(), "0:58");

    // Leaving the QR page stops the countdown.
    subscriptions.clear();
    time.advance(60'000);
    EXPECT_EQ(time.pendingTimers(), timersBefore - 1);
}

TEST(TokenQrLabelTest, MinutesAndTwoDigitSeconds) {
    const struct {
        int seconds;
        const char* label;
    } cases[] = {{60, "1:00"}, {59, "0:59"}, {5, "0:05"}, {0, "0:00"}, {-3, "0:00"}, {125, "2:05"}};
    // The label splits seconds into minutes and a padded remainder, so 125 becomes 2:05, and a
    // negative count is shown as 0:00.
    for (const auto& c : cases) {
        EXPECT_EQ(TokenQrState{c.seconds}.label(), c.label) << c.seconds;
    }
}

} // namespace
