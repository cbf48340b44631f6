#include "encodable_value.h"

#include <QDebug>
#include <QVariant>

#include <cstring>
#include <limits>
#include <type_traits>

namespace {

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// IEEE total order: maps the bits to an integer that sorts like the double,
// with -NaN lowest, -0.0 just below 0.0 and NaN highest.
std::int64_t totalOrderKey(double value) {
    std::int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

const EncodableValue& nullValue() {
    static const EncodableValue null;
    return null;
}

} // namespace

EncodableValue::EncodableValue(const EncodableValue& other) = default;
EncodableValue::EncodableValue(EncodableValue&& other) noexcept = default;
EncodableValue& EncodableValue::operator=(const EncodableValue& other) = default;
EncodableValue& EncodableValue::operator=(EncodableValue&& other) noexcept = default;
EncodableValue::~EncodableValue() = default;

int EncodableValue::compare(const EncodableValue& a, const EncodableValue& b) {
    if (a.index() != b.index()) {
        return threeWay(a.index(), b.index());
    }
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            const T& y = *std::get_if<T>(&b);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, double>) {
                return threeWay(totalOrderKey(x), totalOrderKey(y));
            } else if constexpr (std::is_same_v<T, QString>) {
                return threeWay(QString::compare(x, y), 0);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
                    if (int c = compare(x[i], y[i])) {
                        return c;
                    }
                }
                return threeWay(x.size(), y.size());
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                auto j = y.begin();
                for (auto i = x.begin(); i != x.end() && j != y.end(); ++i, ++j) {
                    if (int c = compare(i->first, j->first)) {
                        return c;
                    }
                    if (int c = compare(i->second, j->second)) {
                        return c;
                    }
                }
                return threeWay(x.size(), y.size());
            } else {
                return threeWay(x, y);
            }
        },
        static_cast<const EncodableVariant&>(a));
}

bool EncodableValue::toBool(bool fallback) const {
    const bool* v = getIf<bool>();
    return v ? *v : fallback;
}

std::int64_t EncodableValue::toInt(std::int64_t fallback) const {
    const std::int64_t* v = getIf<std::int64_t>();
    return v ? *v : fallback;
}

double EncodableValue::toDouble(double fallback) const {
    if (const double* v = getIf<double>()) {
        return *v;
    }
    if (const std::int64_t* v = getIf<std::int64_t>()) {
        return static_cast<double>(*v);
    }
    return fallback;
}

QString EncodableValue::toString() const {
    const QString* v = getIf<QString>();
    return v ? *v : QString();
}

QByteArray EncodableValue::toBytes() const {
    const QByteArray* v = getIf<QByteArray>();
    return v ? *v : QByteArray();
}

const EncodableList& EncodableValue::toList() const {
    static const EncodableList empty;
    const EncodableList* v = getIf<EncodableList>();
    return v ? *v : empty;
}

const EncodableMap& EncodableValue::toMap() const {
    static const EncodableMap empty;
    const EncodableMap* v = getIf<EncodableMap>();
    return v ? *v : empty;
}

const EncodableValue& EncodableValue::value(const EncodableValue& key) const {
    const EncodableMap* map = getIf<EncodableMap>();
    if (!map) {
        return nullValue();
    }
    auto it = map->find(key);
    return it == map->end() ? nullValue() : it->second;
}

QVariant EncodableValue::toVariant() const {
    return std::visit(
        [](const auto& x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return QVariant();
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return QVariant(static_cast<qlonglong>(x));
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                QVariantList list;
                list.reserve(static_cast<qsizetype>(x.size()));
                for (const EncodableValue& item : x) {
                    list.append(item.toVariant());
                }
                return list;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                QVariantMap map;
                for (const auto& [key, item] : x) {
                    map.insert(key.toVariant().toString(), item.toVariant());
                }
                return map;
            } else {
                return QVariant(x);
            }
        },
        static_cast<const EncodableVariant&>(*this));
}

EncodableValue EncodableValue::fromVariant(const QVariant& variant) {
    if (!variant.isValid()) {
        return {};
    }
    switch (variant.metaType().id()) {
    case QMetaType::Nullptr:
        return {};
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return static_cast<long long>(variant.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong value = variant.toULongLong();
        if (value > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<double>(value);
        }
        return static_cast<long long>(value);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return variant.toDouble();
    case QMetaType::QString:
        return variant.toString();
    case QMetaType::QByteArray:
        return variant.toByteArray();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        EncodableList list;
        const QVariantList items = variant.toList();
        list.reserve(static_cast<std::size_t>(items.size()));
        for (const QVariant& item : items) {
            list.push_back(fromVariant(item));
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        EncodableMap map;
        const QVariantMap items = variant.toMap();
        for (auto it = items.begin(); it != items.end(); ++it) {
            map.emplace(it.key(), fromVariant(it.value()));
        }
        return map;
    }
    case QMetaType::QVariantHash: {
        EncodableMap map;
        const QVariantHash items = variant.toHash();
        for (auto it = items.begin(); it != items.end(); ++it) {
            map.emplace(it.key(), fromVariant(it.value()));
        }
        return map;
    }
    default:
        if (variant.canConvert<QString>()) {
            return variant.toString();
        }
        return {};
    }
}

QDebug operator<<(QDebug debug, const EncodableValue& value) {
    QDebugStateSaver saver(debug);
    debug.nospace();
    std::visit(
        [&debug](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                debug << "null";
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                debug << "bytes(" << x.size() << ")";
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                debug << '[';
                const char* separator = "";
                for (const EncodableValue& item : x) {
                    debug << separator << item;
                    separator = ", ";
                }
                debug << ']';
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                debug << '{';
                const char* separator = "";
                for (const auto& [key, item] : x) {
                    debug << separator << key << ": " << item;
                    separator = ", ";
                }
                debug << '}';
            } else {
                debug << x;
            }
        },
        static_cast<const EncodableVariant&>(value));
    return debug;
}
