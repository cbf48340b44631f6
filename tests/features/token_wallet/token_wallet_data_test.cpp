/*
 * Pins down the timing and the fixed data of the wallet's mock source as seen through its
 * providers. The tests watch a provider, move the virtual clock up to or just short of a deadline,
 * and read the state back from the container. The ledger and the balance take 300 ms, a purchase
 * takes 4000 ms and the checkout payload is there at once. Purchase outcomes are looked up by
 * amount and channel together.
 */
#include "token_wallet_fixture.h"

#include "features/token_management/data/datasources/token_mock_datasource.h"
#include "features/token_management/domain/repositories/token_repository.h"

namespace {

// Keeps the order of the rows, so comparing the result checks the sorting as well as the contents.
QStringList ids(const QList<TokenTransaction>& rows) {
    QStringList out;
    for (const TokenTransaction& row : rows) {
        out << row.id;
    }
    return out;
}

using TokenWalletDataTest = TokenWalletFixture;

TEST_F(TokenWalletDataTest, TheLedgerAnswersAfter300MsNewestFirstAndCallersGetCopies) {
    watch(tokenTransactionsProvider);
    time.advance(299);
    EXPECT_TRUE(container->read(tokenTransactionsProvider).state().isLoading());
    time.advance(1);
    const auto& state = container->read(tokenTransactionsProvider).state();
    ASSERT_TRUE(state.hasValue());
    EXPECT_EQ(ids(state.value()),
              (QStringList{"txn-001", "txn-002", "txn-003", "txn-004", "txn-005", "txn-006",
                           "txn-007", "txn-008", "txn-009"}));
    EXPECT_EQ(state.value().front().date, QDate(2026, 1, 22));
    EXPECT_EQ(state.value().back().date, QDate(2025, 9, 8));

    // A caller changing its answer does not change the next one.
    QList<TokenTransaction> changed = state.value();
    changed.removeFirst();
    // With txn-001 removed, the front row is txn-002, which is row 1 of a fresh answer; that row's
    // description is checked below.
    changed.front().description = "changed";
    // Makes the provider ask its source again, so the next state comes from a new 300 ms answer
    // and not from the one already held.
    container->invalidate(tokenTransactionsProvider);
    time.advance(300);
    const auto& again = container->read(tokenTransactionsProvider).state();
    ASSERT_TRUE(again.hasValue());
    EXPECT_EQ(again.value().size(), 9);
    EXPECT_EQ(again.value().at(1).description, "AI Investigate Feature - Report Generation");
}

TEST_F(TokenWalletDataTest, PayloadTextAndTheBalanceThatNoPurchaseChanges) {
    EXPECT_EQ(TokenMockDatasource::buildCheckoutPayload(1'000'000, TokenPurchaseChannel::kbzPay),
              "velmora-mock-checkout:kbzPay:1000000");
    EXPECT_EQ(TokenMockDatasource::buildCheckoutPayload(50'000, TokenPurchaseChannel::mmqr),
              "velmora-mock-checkout:mmqr:50000");

    const TokenPurchaseKey key{1'000'000, TokenPurchaseChannel::kbzPay};
    watch(tokenCheckoutPayloadProvider(key));
    const auto& payload = container->read(tokenCheckoutPayloadProvider(key)).state();
    ASSERT_TRUE(payload.hasValue()); // at once, no wait
    EXPECT_EQ(payload.value(), "velmora-mock-checkout:kbzPay:1000000");

    watch(tokenBalanceProvider);
    watch(tokenPurchaseOutcomeProvider(key));
    // The purchase settles before the balance is asked for again. A source that credited purchases
    // would then answer more than 10,000,000.
    time.advance(4000);
    ASSERT_TRUE(container->read(tokenPurchaseOutcomeProvider(key)).state().hasValue());
    container->invalidate(tokenBalanceProvider);
    time.advance(300);
    const auto& balance = container->read(tokenBalanceProvider).state();
    ASSERT_TRUE(balance.hasValue());
    EXPECT_EQ(balance.value(), 10'000'000);
}

TEST_F(TokenWalletDataTest, APurchaseSettlesAsSuccessAfterExactlyFourSeconds) {
    const TokenPurchaseKey key{50'000, TokenPurchaseChannel::mmqr};
    watch(tokenPurchaseOutcomeProvider(key));
    time.advance(3999);
    EXPECT_TRUE(container->read(tokenPurchaseOutcomeProvider(key)).state().isLoading());
    time.advance(1);
    const auto& outcome = container->read(tokenPurchaseOutcomeProvider(key)).state();
    ASSERT_TRUE(outcome.hasValue());
    EXPECT_EQ(outcome.value(), TokenPurchaseOutcome::success);
}

TEST_F(TokenWalletDataTest, EqualPurchaseKeysShareOneEntryAndADifferentKeyIsAnother) {
    const TokenPurchaseKey key{50'000, TokenPurchaseChannel::kbzPay};
    watch(tokenPurchaseOutcomeProvider(key));
    // Puts the first key halfway through its 4 s before the other watchers arrive.
    time.advance(2000);
    // A second screen on an equal key joins the running wait instead of starting its own.
    watch(tokenPurchaseOutcomeProvider(TokenPurchaseKey{50'000, TokenPurchaseChannel::kbzPay}));
    watch(tokenPurchaseOutcomeProvider(TokenPurchaseKey{50'000, TokenPurchaseChannel::mmqr}));
    watch(tokenPurchaseOutcomeProvider(TokenPurchaseKey{60'000, TokenPurchaseChannel::kbzPay}));
    // Now 4000 ms have passed for the shared entry, so it is done. The keys that differ in channel
    // or in amount have run for 2000 ms and are still loading, which shows that both fields take
    // part in the comparison.
    time.advance(2000);
    EXPECT_TRUE(container->read(tokenPurchaseOutcomeProvider(key)).state().hasValue());
    EXPECT_TRUE(container
                    ->read(tokenPurchaseOutcomeProvider(
                        TokenPurchaseKey{50'000, TokenPurchaseChannel::mmqr}))
                    .state()
                    .isLoading());
    EXPECT_TRUE(container
                    ->read(tokenPurchaseOutcomeProvider(
                        TokenPurchaseKey{60'000, TokenPurchaseChannel::kbzPay}))
                    .state()
                    .isLoading());
}

TEST_F(TokenWalletDataTest, ChannelNamesAndKeys) {
    EXPECT_EQ(tokenPurchaseChannelKey(TokenPurchaseChannel::kbzPay), "kbzPay");
    EXPECT_EQ(tokenPurchaseChannelKey(TokenPurchaseChannel::mmqr), "mmqr");
    EXPECT_EQ(tokenPurchaseChannelName(TokenPurchaseChannel::kbzPay), "KBZPay");
    EXPECT_EQ(tokenPurchaseChannelName(TokenPurchaseChannel::mmqr), "MMQR");
    EXPECT_EQ(tokenPurchaseWalletAppName(TokenPurchaseChannel::kbzPay), "KBZPay");
    // For MMQR the app name differs from the channel name; the QR page's instruction uses the app
    // name, its title the channel name.
    EXPECT_EQ(tokenPurchaseWalletAppName(TokenPurchaseChannel::mmqr), "Payment");
}

} // namespace
