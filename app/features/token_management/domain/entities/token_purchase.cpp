/*
 * Maps a purchase channel to its fixed strings: the payload key, the display name and the wallet
 * app's name.
 */
#include "features/token_management/domain/entities/token_purchase.h"

QString tokenPurchaseChannelKey(TokenPurchaseChannel channel) {
    switch (channel) {
    case TokenPurchaseChannel::kbzPay:
        return QStringLiteral("kbzPay");
    case TokenPurchaseChannel::mmqr:
        return QStringLiteral("mmqr");
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new channel lacks a case.
    return {};
}

QString tokenPurchaseChannelName(TokenPurchaseChannel channel) {
    switch (channel) {
    case TokenPurchaseChannel::kbzPay:
        return QStringLiteral("KBZPay");
    case TokenPurchaseChannel::mmqr:
        return QStringLiteral("MMQR");
    }
    return {};
}

QString tokenPurchaseWalletAppName(TokenPurchaseChannel channel) {
    switch (channel) {
    case TokenPurchaseChannel::kbzPay:
        return QStringLiteral("KBZPay");
    case TokenPurchaseChannel::mmqr:
        // Differs from the channel name "MMQR", so the two functions cannot stand in for each
        // other.
        return QStringLiteral("Payment");
    }
    return {};
}
