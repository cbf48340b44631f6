#pragma once

#include "channels_export.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <variant>
#include <vector>

class EncodableValue;
class QDebug;
class QVariant;

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

using EncodableVariant = std::variant<std::monostate, bool, std::int64_t, double, QString,
                                      QByteArray, EncodableList, EncodableMap>;

// A value that can cross a channel: null, bool, integer, double, string, bytes,
// list or map (keys of any of these kinds). It is a std::variant, so
// std::get_if / std::holds_alternative / std::visit work on it directly.
//
// Comparison is a total order so any value can be a map key: values of
// different kinds order by kind (the order of the variant), doubles by their
// IEEE total order. Hence NaN equals itself and -0.0 differs from 0.0, which
// keeps map keys well behaved and makes round trips comparable bit for bit.
class CHANNELS_EXPORT EncodableValue : public EncodableVariant {
public:
    EncodableValue() = default;
    // Out of line: inlined variant copies trip GCC 12's -Wmaybe-uninitialized
    // in code that builds values from initializer lists.
    EncodableValue(const EncodableValue& other);
    EncodableValue(EncodableValue&& other) noexcept;
    EncodableValue& operator=(const EncodableValue& other);
    EncodableValue& operator=(EncodableValue&& other) noexcept;
    ~EncodableValue();
    EncodableValue(std::monostate) {}
    EncodableValue(std::nullptr_t) {}
    EncodableValue(bool value) : EncodableVariant(value) {}
    EncodableValue(int value) : EncodableVariant(std::int64_t{value}) {}
    EncodableValue(unsigned int value) : EncodableVariant(std::int64_t{value}) {}
    EncodableValue(long value) : EncodableVariant(std::int64_t{value}) {}
    EncodableValue(long long value) : EncodableVariant(std::int64_t{value}) {}
    EncodableValue(double value) : EncodableVariant(value) {}
    EncodableValue(const char* utf8) : EncodableVariant(QString::fromUtf8(utf8)) {}
    EncodableValue(const QString& value) : EncodableVariant(value) {}
    EncodableValue(QString&& value) : EncodableVariant(std::move(value)) {}
    EncodableValue(const QByteArray& value) : EncodableVariant(value) {}
    EncodableValue(QByteArray&& value) : EncodableVariant(std::move(value)) {}
    EncodableValue(const EncodableList& value) : EncodableVariant(value) {}
    EncodableValue(EncodableList&& value) : EncodableVariant(std::move(value)) {}
    EncodableValue(const EncodableMap& value) : EncodableVariant(value) {}
    EncodableValue(EncodableMap&& value) : EncodableVariant(std::move(value)) {}
    // Any other pointer would silently become a bool.
    EncodableValue(const void*) = delete;

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }

    template <typename T> const T* getIf() const { return std::get_if<T>(this); }
    template <typename T> T* getIf() { return std::get_if<T>(this); }

    // Lenient readers for decoded payloads: a value of another kind gives the fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInt(std::int64_t fallback = 0) const;
    // Integers widen to double, since a whole-number double may have been sent as one.
    double toDouble(double fallback = 0.0) const;
    QString toString() const;
    QByteArray toBytes() const;
    const EncodableList& toList() const;
    const EncodableMap& toMap() const;
    // The entry under `key` when this is a map holding it, otherwise a null value.
    const EncodableValue& value(const EncodableValue& key) const;

    // Lossy bridges for code that already speaks QVariant. To QVariant: lists
    // become QVariantList, maps QVariantMap with keys turned to text (a list,
    // map or bytes key loses its content). From QVariant: integer types become
    // int64 (unsigned values above the int64 range become double), QVariantMap
    // and QVariantHash become maps with string keys, QStringList a list, other
    // types their QString form where Qt has one, else null.
    QVariant toVariant() const;
    static EncodableValue fromVariant(const QVariant& variant);

    // Negative, zero or positive as a orders before, with or after b.
    static int compare(const EncodableValue& a, const EncodableValue& b);

    friend bool operator<(const EncodableValue& a, const EncodableValue& b) {
        return EncodableValue::compare(a, b) < 0;
    }
    friend bool operator>(const EncodableValue& a, const EncodableValue& b) {
        return EncodableValue::compare(a, b) > 0;
    }
    friend bool operator<=(const EncodableValue& a, const EncodableValue& b) {
        return EncodableValue::compare(a, b) <= 0;
    }
    friend bool operator>=(const EncodableValue& a, const EncodableValue& b) {
        return EncodableValue::compare(a, b) >= 0;
    }
    friend bool operator==(const EncodableValue& a, const EncodableValue& b) {
        return EncodableValue::compare(a, b) == 0;
    }
    friend bool operator!=(const EncodableValue& a, const EncodableValue& b) {
        return EncodableValue::compare(a, b) != 0;
    }
};

CHANNELS_EXPORT QDebug operator<<(QDebug debug, const EncodableValue& value);
