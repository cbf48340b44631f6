#pragma once

#include <QString>

// How a payment provider is paid: a bank transfer, or a mobile wallet.
enum class PaymentType { bankTransfer, mobilePay };

namespace payment_type {

// Lower-cased: "bank_transfer" is a transfer, "digital" and "mobile_pay" a wallet; any other
// text is a transfer.
PaymentType fromWire(const QString& wire);

} // namespace payment_type

// A bank or wallet a top-up is paid to; its id is what a top-up sends as "bank_id".
struct PaymentProvider {
    QString id;
    QString code;
    QString name;
    PaymentType type = PaymentType::bankTransfer;
    QString accountNumber;
    // Read, never used to sort: the server's order is kept.
    int sortOrder = 0;

    bool operator==(const PaymentProvider&) const = default;
};
