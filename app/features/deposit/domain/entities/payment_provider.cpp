/*
 * Maps a provider's type word to the way it is paid, whatever its case: "DIGITAL" gives mobilePay.
 */
#include "features/deposit/domain/entities/payment_provider.h"

namespace payment_type {

PaymentType fromWire(const QString& wire) {
    const QString lower = wire.toLower();
    if (lower == QLatin1String("digital") || lower == QLatin1String("mobile_pay")) {
        return PaymentType::mobilePay;
    }
    return PaymentType::bankTransfer;
}

} // namespace payment_type
