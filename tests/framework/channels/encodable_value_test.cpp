/*
 * Checks a value type that holds null, bool, integer, double, string, bytes, list or map, and can
 * itself be a map key. The tests cover how plain C++ values choose a kind, how the readers fall
 * back on a wrong kind, how values of all kinds are ordered, and how they pass to QVariant and
 * back. The order matters most, since the maps find their keys by it, NaN and signed zeros
 * included.
 */
#include "channel_test_support.h"

#include "framework/channels/encodable_value.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One value of every kind, with the edge cases of the ordering (NaN, signed zero).
std::vector<EncodableValue> sampleValues() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The position in this list is the expected rank, so a new sample has to go in its sorted
    // place. Kind comes before value: the integer 7 stands before minus infinity, a double. Among
    // doubles -0.0 precedes 0.0 and NaN comes last; lists compare element by element, so {1} < {1,
    // 2} < {2}.
    return {
        EncodableValue(),
        false,
        true,
        std::numeric_limits<std::int64_t>::min(),
        -1,
        0,
        7,
        -std::numeric_limits<double>::infinity(),
        -0.0,
        0.0,
        2.5,
        nan,
        "",
        "a",
        "b",
        QByteArray(),
        QByteArray("\0\1", 2),
        EncodableList{},
        EncodableList{1},
        EncodableList{1, 2},
        EncodableList{2},
        EncodableMap{},
        EncodableMap{{1, "x"}},
        EncodableMap{{1, "y"}},
        EncodableMap{{EncodableList{true}, nan}},
    };
}

} // namespace

TEST(EncodableValueTest, ConvenienceConstructorsPickTheIntendedKind) {
    // In C++ a pointer converts to bool more readily than to a class such as QString, so literals
    // need a constructor of their own.
    EXPECT_NE(EncodableValue("text").getIf<QString>(), nullptr) << "a literal must not become bool";
    EXPECT_EQ(EncodableValue("mမ").toString(), QString::fromUtf8("mမ"));
    EXPECT_EQ(EncodableValue(7).toInt(), 7);
    EXPECT_EQ(EncodableValue(7u).toInt(), 7);
    EXPECT_EQ(EncodableValue(7LL).toInt(), 7);
    // 2 to the power of 40 does not fit in 32 bits, so this fails if the value is narrowed on its
    // way in.
    EXPECT_EQ(EncodableValue(std::int64_t{1} << 40).toInt(), std::int64_t{1} << 40);
    EXPECT_NE(EncodableValue(1.5f).getIf<double>(), nullptr);
    EXPECT_TRUE(EncodableValue(nullptr).isNull());
    EXPECT_TRUE(std::holds_alternative<bool>(EncodableValue(false)));
}

TEST(EncodableValueTest, LenientReadersFallBackOnOtherKinds) {
    const EncodableValue map = EncodableMap{{"count", 3}, {2, "two"}};
    EXPECT_EQ(map.value("count").toInt(), 3);
    EXPECT_EQ(map.value(2).toString(), "two");
    EXPECT_TRUE(map.value("absent").isNull());
    // Asking a value that is not a map for a key gives null, just like a missing key, so lookups
    // can be chained.
    EXPECT_TRUE(EncodableValue(3).value("count").isNull());
    // Text is not parsed as a number, so the reader returns the given default. An integer does
    // read as a double, as the next line shows.
    EXPECT_EQ(EncodableValue("3").toInt(-1), -1);
    EXPECT_DOUBLE_EQ(EncodableValue(3).toDouble(), 3.0);
    EXPECT_TRUE(EncodableValue(1).toList().empty());
    EXPECT_TRUE(EncodableValue("x").toMap().empty());
}

// A map may be keyed by any value only if comparison is a strict weak order
// over all of them; check the laws on every pair and triple of samples.
TEST(EncodableValueTest, ComparisonIsATotalOrderAcrossKinds) {
    const std::vector<EncodableValue> values = sampleValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], values[i]) << i;
        EXPECT_FALSE(values[i] < values[i]) << i;
        for (std::size_t j = 0; j < values.size(); ++j) {
            // Adds three truth values: exactly one of less, greater and equal may hold. For false
            // and true, at 1 and 2, that is 1 + 0 + 0.
            const int relations =
                (values[i] < values[j]) + (values[j] < values[i]) + (values[i] == values[j]);
            EXPECT_EQ(relations, 1) << i << " vs " << j;
            // The samples are listed in ascending order.
            EXPECT_EQ(values[i] < values[j], i < j) << i << " vs " << j;
        }
    }
}

TEST(EncodableValueTest, MapsKeepNanAndSignedZeroKeysApart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EncodableMap map;
    map[nan] = 1;
    map[nan] = 2;
    map[0.0] = 3;
    map[-0.0] = 4;
    map[EncodableList{1, "a"}] = 5;
    map[EncodableMap{{true, false}}] = 6;
    map[EncodableValue()] = 7;
    // Seven assignments leave six entries: the second NaN finds the first and overwrites it, while
    // 0.0 and -0.0 stay separate keys. With the plain < of doubles, NaN would match any number and
    // the two zeros would be one key.
    EXPECT_EQ(map.size(), 6u);
    EXPECT_EQ(map.at(nan), 2);
    EXPECT_EQ(map.at(-0.0), 4);
    EXPECT_EQ(map.at(EncodableList{1, "a"}), 5);
    EXPECT_EQ(map.at(EncodableMap{{true, false}}), 6);
}

TEST(EncodableValueTest, VariantBridgeKeepsNestedStructure) {
    QVariantMap inner;
    inner.insert("flag", true);
    inner.insert("ratio", 0.25);
    QVariantMap outer;
    outer.insert("name", QString::fromUtf8("မင်္ဂလာပါ"));
    outer.insert("count", 42);
    // The largest unsigned 64-bit number is beyond the signed range, so it can't be kept as an
    // integer.
    outer.insert("big", QVariant::fromValue<qulonglong>(std::numeric_limits<qulonglong>::max()));
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // literal at once.
    outer.insert("bytes", QByteArray("\0x", 2));
    outer.insert("list", QVariantList{1, "two", QVariant()});
    outer.insert("inner", inner);

    const EncodableValue value = EncodableValue::fromVariant(outer);
    EXPECT_EQ(value.value("count"), EncodableValue(42));
    EXPECT_NE(value.value("big").getIf<double>(), nullptr) << "beyond int64 becomes double";
    EXPECT_EQ(value.value("list"), (EncodableList{1, "two", EncodableValue()}));
    EXPECT_EQ(value.value("inner").value("flag"), EncodableValue(true));

    const QVariantMap back = value.toVariant().toMap();
    EXPECT_EQ(back.value("name").toString(), outer.value("name").toString());
    EXPECT_EQ(back.value("count").toLongLong(), 42);
    EXPECT_EQ(back.value("bytes").toByteArray(), QByteArray("\0x", 2));
    EXPECT_EQ(back.value("inner").toMap().value("ratio").toDouble(), 0.25);
    // The null in the list comes back as an invalid QVariant in its old place, so the items around
    // it don't shift.
    EXPECT_FALSE(back.value("list").toList().at(2).isValid());
}

TEST(EncodableValueTest, VariantBridgeTurnsNonStringKeysToText) {
    // QVariantMap has only string keys, so the integer 1 becomes "1" and the bool true becomes
    // "true".
    const EncodableValue value = EncodableMap{{1, "one"}, {true, "yes"}};
    const QVariantMap map = value.toVariant().toMap();
    EXPECT_EQ(map.value("1").toString(), "one");
    EXPECT_EQ(map.value("true").toString(), "yes");
}
