/*
 * Writes JSON values as compact text and reads string bodies and loosely typed flags back. The
 * overload for any value passes strings, objects and arrays to their own writers and encodes the
 * remaining scalars itself. Strings take the hand-written path through appendJsonString, while
 * objects and arrays go through QJsonDocument, so both must escape alike. decodeJsonStringBody
 * reverses the escaping for text without its outer quotes.
 */
#include "utils/common/json_text.h"

#include <QJsonDocument>

QString compactJsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString compactJsonText(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString compactJsonText(const QJsonValue& value) {
    if (value.isString()) {
        return compactJsonString(value.toString());
    }
    if (value.isObject()) {
        return compactJsonText(value.toObject());
    }
    if (value.isArray()) {
        return compactJsonText(value.toArray());
    }
    // A scalar: a document holds only an object or an array, so encode it inside a list and
    // drop the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts one bracket from each end: "[12.5]" is 6 bytes long, so 4 bytes from index 1 give
    // "12.5".
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString compactJsonString(QStringView text) {
    QString out;
    // Room for the two quotes; escapes make the text grow beyond this.
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

void appendJsonString(QString& out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += u'"';
    const auto escapeUnit = [&out](char16_t unit) {
        out += QStringLiteral("\\u");
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += QLatin1Char(kHex[(unit >> shift) & 0xF]);
        }
    };
    // Start of the run not yet copied. Plain characters are appended a whole run at a time, when a
    // special one or the end of the text is reached.
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainFrom) {
            out += text.mid(plainFrom, upTo - plainFrom);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit != u'"' && unit != u'\\' && !QChar::isSurrogate(unit)) {
            continue;
        }
        flushPlain(i);
        plainFrom = i + 1;
        // The short escapes leave with continue, which goes to the next character of the loop; a
        // break would fall into the code below and write a second escape for the same character.
        switch (unit) {
        case u'"':
            out += QStringLiteral("\\\"");
            continue;
        case u'\\':
            out += QStringLiteral("\\\\");
            continue;
        case u'\b':
            out += QStringLiteral("\\b");
            continue;
        case u'\f':
            out += QStringLiteral("\\f");
            continue;
        case u'\n':
            out += QStringLiteral("\\n");
            continue;
        case u'\r':
            out += QStringLiteral("\\r");
            continue;
        case u'\t':
            out += QStringLiteral("\\t");
            continue;
        default:
            break;
        }
        if (unit < 0x20) {
            escapeUnit(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A complete pair is copied unescaped. The index then moves onto the low half, so that
            // the loop does not meet it alone: a pair at 3 and 4 leaves i at 4 and the next run
            // starting at 5.
            out += text.mid(i, 2);
            plainFrom = ++i + 1;
        } else {
            // A lone surrogate is no valid UTF-16, so the document writer escapes it.
            escapeUnit(unit);
        }
    }
    // Copies what follows the last special character, or the whole text when there was none.
    flushPlain(text.size());
    out += u'"';
}

namespace {

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<QString> decodeJsonStringBody(QStringView body) {
    // Written in place: the text only shrinks.
    QString out(body.size(), Qt::Uninitialized);
    // An escape of two or six units yields one unit, so the write position cannot run past the
    // buffer. The part never written stays uninitialized until truncate cuts it off.
    QChar* written = out.data();
    const QChar* at = body.data();
    const QChar* const end = at + body.size();
    while (at < end) {
        const QChar c = *at++;
        if (c != u'\\') {
            if (c.unicode() < 0x20) {
                return std::nullopt;
            }
            if (c.isSurrogate()) {
                // The end is tested before the next unit is read, since a high surrogate may be
                // the last unit of the body.
                if (!c.isHighSurrogate() || at == end || !at->isLowSurrogate()) {
                    return std::nullopt;
                }
                *written++ = c;
                *written++ = *at++;
                continue;
            }
            *written++ = c;
            continue;
        }
        if (at == end) {
            return std::nullopt;
        }
        // Here `at` stands on the character after the backslash. Each case leaves it on the last
        // character of its escape, and the ++at below the switch steps past that.
        switch (at->unicode()) {
        case u'"':
        case u'\\':
        case u'/':
            *written++ = *at;
            break;
        case u'b':
            *written++ = u'\b';
            break;
        case u'f':
            *written++ = u'\f';
            break;
        case u'n':
            *written++ = u'\n';
            break;
        case u'r':
            *written++ = u'\r';
            break;
        case u't':
            *written++ = u'\t';
            break;
        case u'u': {
            // Needs the "u" itself and four digits before the end.
            if (end - at < 5) {
                return std::nullopt;
            }
            int code = 0;
            for (int k = 1; k <= 4; ++k) {
                const int digit = hexDigitValue(at[k]);
                if (digit < 0) {
                    return std::nullopt;
                }
                // For "0041" the code runs 0, 0, 4, 65, which is "A". An escaped surrogate is
                // taken as it is, without looking for its other half.
                code = code * 16 + digit;
            }
            *written++ = QChar(char16_t(code));
            at += 4;
            break;
        }
        default:
            return std::nullopt;
        }
        ++at;
    }
    out.truncate(written - out.constData());
    return out;
}

std::optional<bool> jsonFlagOf(const QJsonValue& value) {
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble() != 0;
    }
    if (value.isString()) {
        // The text is not trimmed, so " true" is no flag.
        const QString text = value.toString().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1")) {
            return true;
        }
        if (text == QLatin1String("false") || text == QLatin1String("0")) {
            return false;
        }
    }
    return std::nullopt;
}
