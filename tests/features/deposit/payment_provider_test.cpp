/*
 * Follows payment providers from server JSON to the state a screen reads. The record test calls
 * the mapper directly, while the fixture tests script the bank endpoint, invalidate the provider
 * and spin until loading has ended. A list loads whole in the server's order or fails whole with
 * one message. Lists filtered by type derive from that same load, so they share its request, its
 * error and its retry.
 */
#include "deposit_fixture.h"

#include "core/network/exception_handler.h"
#include "features/deposit/data/models/payment_provider_mappers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The code is the id in capitals, so bank("kbz", "qr") has code "KBZ" and name "kbz". Since
// `extra` replaces fields, a case can even turn the id into a number.
QJsonObject bank(const char* id, const char* type, const QJsonObject& extra = {}) {
    QJsonObject json{{"id", id}, {"code", QString(id).toUpper()}, {"name", id}, {"type", type}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        json.insert(it.key(), it.value());
    }
    return json;
}

class PaymentProviderTest : public DepositFixture {
public:
    std::optional<QString> loadError() {
        const auto& state = container->read(paymentProvidersProvider).state();
        return state.hasError() ? std::optional(state.error().message) : std::nullopt;
    }
};

} // namespace

TEST(PaymentProviderRecordsTest, TypesAndFieldsReadAsTheServerSendsThem) {
    // Matching ignores case, two wire names mean mobilePay, and an unknown or empty type falls
    // back to bankTransfer instead of failing the record.
    const struct {
        const char* wire;
        PaymentType expected;
    } types[] = {
        {"bank_transfer", PaymentType::bankTransfer},
        {"Digital", PaymentType::mobilePay},
        {"DIGITAL", PaymentType::mobilePay},
        {"Mobile_Pay", PaymentType::mobilePay},
        {"qr", PaymentType::bankTransfer},
        {"", PaymentType::bankTransfer},
    };
    for (const auto& c : types) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(payment_type::fromWire(QString::fromLatin1(c.wire)), c.expected);
    }
    const PaymentProvider plain = PaymentProviderMappers::parsePaymentProvider(bank("kbz", "qr"));
    // A missing account number reads as empty. Qt treats null and empty strings as equal, so this
    // does not tell the two apart.
    EXPECT_EQ(plain.accountNumber, QString());
    EXPECT_EQ(plain.sortOrder, 0);
    EXPECT_EQ(plain, PaymentProviderMappers::parsePaymentProvider(bank("kbz", "qr")));
    // Equality goes by field values, and sort_order is one of them: 0 against 2 is enough to
    // differ.
    EXPECT_NE(plain,
              PaymentProviderMappers::parsePaymentProvider(bank("kbz", "qr", {{"sort_order", 2}})));
}

TEST_F(PaymentProviderTest, TheListKeepsTheServersOrderAndFailsWhole) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        QStringList ids; // of a list that loads
        QString error;   // of one that fails
    };
    const QString somethingWrong = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    QJsonObject noCode = bank("aya", "bank_transfer");
    // `extra` can add or replace but not drop a key, so the field is removed afterwards.
    noCode.remove("code");
    // One bad entry fails the list even beside a good one, ids are not converted from numbers, and
    // status 201 is refused although its body would parse.
    const Case cases[] = {
        {"server order, not sort order",
         200,
         QJsonObject{{"data", QJsonArray{bank("cb", "bank_transfer", {{"sort_order", 3}}),
                                         bank("kbz", "digital", {{"sort_order", 1}})}}},
         {"cb", "kbz"},
         {}},
        {"an empty list", 200, QJsonObject{{"data", QJsonArray()}}, {}, {}},
        {"a provider without code",
         200,
         QJsonObject{{"data", QJsonArray{bank("kbz", "bank_transfer"), noCode}}},
         {},
         somethingWrong},
        {"a numeric id",
         200,
         QJsonObject{{"data", QJsonArray{bank("kbz", "x", {{"id", 4}})}}},
         {},
         somethingWrong},
        {"no data list", 200, QJsonObject{{"data", QJsonObject()}}, {}, somethingWrong},
        {"another status",
         201,
         QJsonObject{{"data", QJsonArray()}},
         {},
         "Failed to fetch payment providers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.backend.onJson("GET", "/subscription/banks", c.status, c.body);
        // The new answer is in place before this call starts a reload. Without the invalidation
        // the wait below could end at once on the previous case's result.
        container->invalidate(paymentProvidersProvider);
        watch(paymentProvidersProvider);
        ASSERT_TRUE(
            until([&] { return !container->read(paymentProvidersProvider).state().isLoading(); }));
        const auto& state = container->read(paymentProvidersProvider).state();
        // An empty error means the list must load, which keeps "an empty list" apart from the
        // failing cases that also have no ids.
        if (c.error.isEmpty()) {
            ASSERT_TRUE(state.hasValue() && !state.hasError());
            QStringList ids;
            for (const PaymentProvider& p : state.value()) {
                ids << p.id;
            }
            EXPECT_EQ(ids, c.ids);
        } else {
            EXPECT_EQ(loadError().value_or("(loaded)"), c.error);
        }
    }
}

TEST_F(PaymentProviderTest, AFilteredListFollowsTheWholeOneThroughARetry) {
    h.backend.onJson("GET", "/subscription/banks", 500, QJsonObject{{"message", "down"}});
    // Watching the filtered list is enough to start the load of the whole one beneath it.
    watch(paymentProvidersOfType(PaymentType::bankTransfer));
    ASSERT_TRUE(until([&] {
        return container->read(paymentProvidersOfType(PaymentType::bankTransfer)).hasError();
    }));
    h.backend.onJson("GET", "/subscription/banks", 200,
                     QJsonObject{{"data", QJsonArray{bank("kbz", "bank_transfer"),
                                                     bank("kpay", "digital"), bank("aya", "qr")}}});
    // The retry of the error view.
    container->invalidate(paymentProvidersProvider);
    ASSERT_TRUE(until([&] {
        const auto& banks = container->read(paymentProvidersOfType(PaymentType::bankTransfer));
        return banks.hasValue() && !banks.isLoading();
    }));
    const auto& banks = container->read(paymentProvidersOfType(PaymentType::bankTransfer));
    // "aya" arrives as "qr" and counts as a bank transfer, so two of the three providers remain,
    // still in server order.
    ASSERT_EQ(banks.value().size(), 2);
    EXPECT_EQ(banks.value()[0].id, QString("kbz"));
    EXPECT_EQ(banks.value()[1].id, QString("aya"));
    EXPECT_EQ(container->read(paymentProvidersOfType(PaymentType::mobilePay)).value().size(), 1);
    // One request failed and one was the retry; reading the second filter sent no third.
    EXPECT_EQ(h.backend.requestsTo("/subscription/banks").size(), 2);
}
