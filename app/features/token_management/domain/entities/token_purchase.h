#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <cstddef>

enum class TokenPurchaseChannel { kbzPay, mmqr };

// The value's own name ("kbzPay", "mmqr"): what the checkout payload carries.
QString tokenPurchaseChannelKey(TokenPurchaseChannel channel);
// Names the channel in titles, the summary and the results; the same in every language.
QString tokenPurchaseChannelName(TokenPurchaseChannel channel);
// The phone app the user opens to scan the code; the same in every language.
QString tokenPurchaseWalletAppName(TokenPurchaseChannel channel);

// Anything but success is shown as a failure.
enum class TokenPurchaseOutcome { success, failed };

// What the waiting page hands to the result page.
struct TokenPurchaseReceipt {
    TokenPurchaseOutcome outcome = TokenPurchaseOutcome::failed;
    qint64 amount = 0;
    TokenPurchaseChannel channel = TokenPurchaseChannel::kbzPay;

    bool operator==(const TokenPurchaseReceipt&) const = default;
};

// One purchase: the QR, waiting and result pages of it share the provider entries it keys.
struct TokenPurchaseKey {
    qint64 amount = 0;
    TokenPurchaseChannel channel = TokenPurchaseChannel::kbzPay;

    bool operator==(const TokenPurchaseKey&) const = default;
};

inline std::size_t qHash(const TokenPurchaseKey& key, std::size_t seed = 0) noexcept {
    return qHashMulti(seed, key.amount, static_cast<int>(key.channel));
}
