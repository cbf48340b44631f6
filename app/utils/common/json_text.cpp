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
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString compactJsonString(QStringView text) {
    QString out;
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
            out += text.mid(i, 2);
            plainFrom = ++i + 1;
        } else {
            // A lone surrogate is no valid UTF-16, so the document writer escapes it.
            escapeUnit(unit);
        }
    }
    flushPlain(text.size());
    out += u'"';
}
