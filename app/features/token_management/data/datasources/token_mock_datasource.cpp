/*
 * Answers the wallet's questions from constants after a simulated delay. The three coroutines
 * first wait on the injected time source, then log and return, so whoever controls that source
 * controls when they finish. No call affects another: a settled purchase neither adds a ledger row
 * nor moves the balance.
 */
#include "features/token_management/data/datasources/token_mock_datasource.h"

#include "core/logging/dev_log.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"

#include <algorithm>

namespace {

constexpr DevLogger tokenMockLog = devLoggerOf<TokenMockDatasource>();

// Built once on first use and shared by reference, so callers must copy it before changing the
// order.
const QList<TokenTransaction>& tokenMockLedger() {
    using enum TokenTransactionType;
    static const QList<TokenTransaction> ledger{
        {"txn-001", "AI Investigate Feature - Report Generation", QDate(2026, 1, 22), expense,
         48'000},
        {"txn-002", "AI Investigate Feature - Report Generation", QDate(2026, 1, 18), expense,
         50'000},
        {"txn-003", "Tokens Top-up - KBZ Pay", QDate(2025, 12, 22), topUp, 12'000},
        {"txn-004", "AI Investigate Feature - Report Generation", QDate(2025, 11, 10), expense,
         10'000},
        {"txn-005", "Tokens Top-up - KBZ Pay", QDate(2025, 11, 2), topUp, 15'000},
        {"txn-006", "AI Investigate Feature - Meeting Summary", QDate(2025, 10, 26), expense,
         8'000},
        {"txn-007", "Tokens Top-up - MMQR", QDate(2025, 10, 14), topUp, 30'000},
        {"txn-008", "AI Investigate Feature - Chat Report", QDate(2025, 9, 30), expense, 6'500},
        {"txn-009", "Tokens Top-up - KBZ Pay", QDate(2025, 9, 8), topUp, 100'000},
    };
    return ledger;
}

} // namespace

// Only a reference is kept, so the time source must outlive this object.
TokenMockDatasource::TokenMockDatasource(TimeSource& time) : time_(time) {
}

QCoro::Task<QList<TokenTransaction>> TokenMockDatasource::getTransactions() {
    QCoro::Task<void> wait = delay(time_, answerDelayMs, &lifetime_);
    co_await wait;
    QList<TokenTransaction> rows = tokenMockLedger();
    // Sorting here means a new ledger row may be written at any position; the stable sort keeps
    // rows of the same day in ledger order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const TokenTransaction& a, const TokenTransaction& b) { return a.date > b.date; });
    tokenMockLog(QStringLiteral("mock ledger rows=%1").arg(rows.size()));
    co_return rows;
}

// The figure is a constant, not the ledger's sum: top-ups of 157,000 less expenses of 122,500
// would leave 34,500.
QCoro::Task<qint64> TokenMockDatasource::getBalance() {
    QCoro::Task<void> wait = delay(time_, answerDelayMs, &lifetime_);
    co_await wait;
    tokenMockLog(QStringLiteral("mock balance=%1").arg(balance));
    co_return balance;
}

// Static and immediate, with no wait. The channel key comes before the amount, so 5000 ends the
// payload as ":5000".
QString TokenMockDatasource::buildCheckoutPayload(qint64 amount, TokenPurchaseChannel channel) {
    return QStringLiteral("velmora-mock-checkout:%1:%2")
        .arg(tokenPurchaseChannelKey(channel))
        .arg(amount);
}

// The amount and the channel only reach the log; the outcome is success whatever they are.
QCoro::Task<TokenPurchaseOutcome>
TokenMockDatasource::awaitPurchaseOutcome(qint64 amount, TokenPurchaseChannel channel) {
    QCoro::Task<void> wait = delay(time_, settlementDelayMs, &lifetime_);
    co_await wait;
    tokenMockLog(QStringLiteral("mock purchase settled outcome=success amount=%1 channel=%2")
                     .arg(amount)
                     .arg(tokenPurchaseChannelKey(channel)));
    co_return TokenPurchaseOutcome::success;
}
