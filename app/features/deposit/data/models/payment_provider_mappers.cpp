/*
 * Maps one provider row to its entity and throws at the first key that breaks its rule, so no
 * half-filled provider is returned.
 */
#include "features/deposit/data/models/payment_provider_mappers.h"

#include "core/types/json_fields.h"

PaymentProvider PaymentProviderMappers::parsePaymentProvider(const QJsonObject& json) {
    PaymentProvider provider;
    provider.id = json_fields::requiredText(json, QStringLiteral("id"));
    provider.code = json_fields::requiredText(json, QStringLiteral("code"));
    provider.name = json_fields::requiredText(json, QStringLiteral("name"));
    // Only the key is required: a word that fromWire does not know becomes bankTransfer.
    provider.type = payment_type::fromWire(json_fields::requiredText(json, QStringLiteral("type")));
    provider.accountNumber = json_fields::strictText(json, QStringLiteral("account_number"), {});
    provider.sortOrder = json_fields::strictInt32(json, QStringLiteral("sort_order")).value_or(0);
    return provider;
}
