/*
 * Runs fixed tables of inputs through the file size, token amount and price formatters and
 * compares the exact text. The three treat fractions differently: sizes show one decimal, token
 * amounts are cut, and prices depend on the currency. The tables therefore concentrate on unit
 * boundaries, signs and extreme values.
 */
#include "utils/format/price_formatter.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/format/util_file_size_formatter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The unit is chosen from the raw byte count, before rounding. 1048575 is still below 1024 * 1024,
// so it stays in KB and its 1023.999 is printed as 1024.0. GB is the largest unit, however big the
// number gets.
TEST(UtilFileSizeFormatter, UnitsAndTheirBoundaries) {
    const std::pair<qint64, const char*> cases[] = {
        {-5, "0 B"},
        {0, "0 B"},
        {1, "1 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.0 GB"},
        {5LL * 1073741824 + 536870912, "5.5 GB"},
        {std::numeric_limits<qint64>::max(), "8589934592.0 GB"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(UtilFileSizeFormatter::format(bytes), QString::fromLatin1(expected)) << bytes;
    }
    // A missing, zero or negative size gives no text at all, while format() turns the last two
    // into "0 B".
    EXPECT_EQ(UtilFileSizeFormatter::formatOrNull(std::nullopt), std::nullopt);
    EXPECT_EQ(UtilFileSizeFormatter::formatOrNull(0), std::nullopt);
    EXPECT_EQ(UtilFileSizeFormatter::formatOrNull(-1), std::nullopt);
    EXPECT_EQ(UtilFileSizeFormatter::formatOrNull(2048), QStringLiteral("2.0 KB"));
}

// 1999 is 1.999K and is cut to 1.9K, and a zero decimal is dropped, so 1050 gives 1K. The lowest
// qint64 has no positive counterpart in that type, so simply negating it would overflow.
TEST(TokenAmountFormatter, CutsToOneDecimalWithoutRounding) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1K"},
        {1050, "1K"},
        {1099, "1K"},
        {1100, "1.1K"},
        {1500, "1.5K"},
        {1999, "1.9K"},
        {2000, "2K"},
        {999999, "999.9K"},
        {1000000, "1M"},
        {1250000, "1.2M"},
        {-1500, "-1.5K"},
        {-1000000, "-1M"},
        {std::numeric_limits<qint64>::max(), "9223372036854.7M"},
        {std::numeric_limits<qint64>::min(), "-9223372036854.7M"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(TokenAmountFormatter::compact(value), QString::fromLatin1(expected)) << value;
    }
}

// Kyat lose their fraction, other currencies round to cents and hide cents that come out as zero:
// 1.999 becomes 2.00 and prints as 2. A negative amount that ends up as zero carries no minus
// sign.
TEST(PriceFormatter, KyatAreWholeOtherCurrenciesShowCents) {
    const struct {
        const char* currency;
        double amount;
        const char* expected;
    } cases[] = {
        {"mmk", 1234567.8, "1,234,567 Ks"},
        {"MMK", 1234.99, "1,234 Ks"},
        {"MMK", 999, "999 Ks"},
        {"MMK", 100000, "100,000 Ks"},
        {"MMK", -2500.7, "-2,500 Ks"},
        {"MMK", -0.5, "0 Ks"},
        {"usd", 1234.5, "1,234.50 USD"},
        {"USD", 12345.5, "12,345.50 USD"},
        {"USD", 12, "12 USD"},
        {"USD", 0.004, "0 USD"},
        {"USD", 0.005, "0.01 USD"},
        {"USD", 1.999, "2 USD"},
        {"USD", -1234.56, "-1,234.56 USD"},
        {"USD", -0.004, "0 USD"},
        {"eur", 1e20, "100,000,000,000,000,000,000 EUR"},
        {"USD", std::numeric_limits<double>::quiet_NaN(), "0 USD"},
        {"MMK", std::numeric_limits<double>::infinity(), "0 Ks"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PriceFormatter::format(QString::fromLatin1(c.currency), c.amount),
                  QString::fromLatin1(c.expected))
            << c.currency << " " << c.amount;
    }
}

} // namespace
