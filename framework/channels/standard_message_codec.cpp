#include "standard_message_codec.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <type_traits>

namespace {

enum Type : quint8 {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kList = 12,
    kMap = 13,
};

template <typename T> void writeLittleEndian(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void writeSize(QByteArray& out, std::size_t size) {
    if (size < 254) {
        out.append(static_cast<char>(size));
    } else if (size <= 0xffff) {
        out.append(static_cast<char>(254));
        writeLittleEndian(out, static_cast<quint16>(size));
    } else {
        out.append(static_cast<char>(255));
        writeLittleEndian(out, static_cast<quint32>(size));
    }
}

void writeAlignment(QByteArray& out, qsizetype alignment) {
    const qsizetype misalignment = out.size() % alignment;
    if (misalignment != 0) {
        out.append(alignment - misalignment, '\0');
    }
}

void writeBytes(QByteArray& out, const char* data, qsizetype size) {
    writeSize(out, static_cast<std::size_t>(size));
    out.append(data, size);
}

// Bounds-checked cursor over the input; every read fails instead of reading past the end.
class Reader {
public:
    Reader(const QByteArray& in, qsizetype position)
        : data_(reinterpret_cast<const uchar*>(in.constData())), size_(in.size()),
          position_(position) {}

    qsizetype position() const { return position_; }
    qsizetype remaining() const { return size_ - position_; }

    bool readByte(quint8& value) {
        if (remaining() < 1) {
            return false;
        }
        value = data_[position_++];
        return true;
    }

    template <typename T> bool readLittleEndian(T& value) {
        if (remaining() < static_cast<qsizetype>(sizeof(T))) {
            return false;
        }
        value = qFromLittleEndian<T>(data_ + position_);
        position_ += sizeof(T);
        return true;
    }

    bool readSize(qsizetype& size) {
        quint8 first;
        if (!readByte(first)) {
            return false;
        }
        if (first < 254) {
            size = first;
            return true;
        }
        if (first == 254) {
            quint16 value;
            if (!readLittleEndian(value)) {
                return false;
            }
            size = value;
            return true;
        }
        quint32 value;
        if (!readLittleEndian(value)) {
            return false;
        }
        size = static_cast<qsizetype>(value);
        return true;
    }

    bool skipAlignment(qsizetype alignment) {
        const qsizetype misalignment = position_ % alignment;
        if (misalignment == 0) {
            return true;
        }
        const qsizetype padding = alignment - misalignment;
        if (remaining() < padding) {
            return false;
        }
        position_ += padding;
        return true;
    }

    // Returns a pointer to `size` bytes and steps over them.
    const char* take(qsizetype size) {
        if (size < 0 || remaining() < size) {
            return nullptr;
        }
        const char* start = reinterpret_cast<const char*>(data_ + position_);
        position_ += size;
        return start;
    }

    std::optional<EncodableValue> readValue(int depth);

private:
    const uchar* data_;
    qsizetype size_;
    qsizetype position_;
};

std::optional<EncodableValue> Reader::readValue(int depth) {
    if (depth > StandardMessageCodec::maxDepth()) {
        return std::nullopt;
    }
    quint8 type;
    if (!readByte(type)) {
        return std::nullopt;
    }
    switch (type) {
    case kNull:
        return EncodableValue();
    case kTrue:
        return EncodableValue(true);
    case kFalse:
        return EncodableValue(false);
    case kInt32: {
        qint32 value;
        if (!readLittleEndian(value)) {
            return std::nullopt;
        }
        return EncodableValue(static_cast<std::int64_t>(value));
    }
    case kInt64: {
        qint64 value;
        if (!readLittleEndian(value)) {
            return std::nullopt;
        }
        return EncodableValue(static_cast<std::int64_t>(value));
    }
    case kFloat64: {
        quint64 bits;
        if (!skipAlignment(8) || !readLittleEndian(bits)) {
            return std::nullopt;
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return EncodableValue(value);
    }
    case kString:
    case kUint8List: {
        qsizetype size;
        if (!readSize(size)) {
            return std::nullopt;
        }
        const char* bytes = take(size);
        if (!bytes) {
            return std::nullopt;
        }
        if (type == kString) {
            return EncodableValue(QString::fromUtf8(bytes, size));
        }
        return EncodableValue(QByteArray(bytes, size));
    }
    case kList: {
        qsizetype size;
        // Every element takes at least one byte, which bounds a hostile size before reserving.
        if (!readSize(size) || size > remaining()) {
            return std::nullopt;
        }
        EncodableList list;
        list.reserve(static_cast<std::size_t>(size));
        for (qsizetype i = 0; i < size; ++i) {
            std::optional<EncodableValue> item = readValue(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            list.push_back(std::move(*item));
        }
        return EncodableValue(std::move(list));
    }
    case kMap: {
        qsizetype size;
        if (!readSize(size) || size > remaining() / 2) {
            return std::nullopt;
        }
        EncodableMap map;
        for (qsizetype i = 0; i < size; ++i) {
            std::optional<EncodableValue> key = readValue(depth + 1);
            if (!key) {
                return std::nullopt;
            }
            std::optional<EncodableValue> item = readValue(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            // Our encoder writes keys in order, so the end is the right hint.
            map.insert_or_assign(map.end(), std::move(*key), std::move(*item));
        }
        return EncodableValue(std::move(map));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void StandardMessageCodec::writeValue(QByteArray& out, const EncodableValue& value) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append(static_cast<char>(kNull));
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(static_cast<char>(x ? kTrue : kFalse));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (x >= std::numeric_limits<qint32>::min() &&
                    x <= std::numeric_limits<qint32>::max()) {
                    out.append(static_cast<char>(kInt32));
                    writeLittleEndian(out, static_cast<qint32>(x));
                } else {
                    out.append(static_cast<char>(kInt64));
                    writeLittleEndian(out, static_cast<qint64>(x));
                }
            } else if constexpr (std::is_same_v<T, double>) {
                out.append(static_cast<char>(kFloat64));
                writeAlignment(out, 8);
                quint64 bits;
                std::memcpy(&bits, &x, sizeof bits);
                writeLittleEndian(out, bits);
            } else if constexpr (std::is_same_v<T, QString>) {
                out.append(static_cast<char>(kString));
                const QByteArray utf8 = x.toUtf8();
                writeBytes(out, utf8.constData(), utf8.size());
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                out.append(static_cast<char>(kUint8List));
                writeBytes(out, x.constData(), x.size());
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.append(static_cast<char>(kList));
                writeSize(out, x.size());
                for (const EncodableValue& item : x) {
                    writeValue(out, item);
                }
            } else {
                static_assert(std::is_same_v<T, EncodableMap>);
                out.append(static_cast<char>(kMap));
                writeSize(out, x.size());
                for (const auto& [key, item] : x) {
                    writeValue(out, key);
                    writeValue(out, item);
                }
            }
        },
        static_cast<const EncodableVariant&>(value));
}

std::optional<EncodableValue> StandardMessageCodec::readValue(const QByteArray& in,
                                                              qsizetype& position) {
    if (position < 0 || position > in.size()) {
        return std::nullopt;
    }
    Reader reader(in, position);
    std::optional<EncodableValue> value = reader.readValue(0);
    if (value) {
        position = reader.position();
    }
    return value;
}

QByteArray StandardMessageCodec::encode(const EncodableValue& value) {
    QByteArray out;
    writeValue(out, value);
    return out;
}

std::optional<EncodableValue> StandardMessageCodec::decode(const QByteArray& message) {
    qsizetype position = 0;
    std::optional<EncodableValue> value = readValue(message, position);
    if (!value || position != message.size()) {
        return std::nullopt;
    }
    return value;
}
