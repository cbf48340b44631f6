/*
 * Reads rows, single objects, paging figures, messages and integers out of JSON replies of
 * differing shapes, and cuts long list replies down. The methods are static and share no state;
 * they test a value's type before using it, so an unexpected shape ends in an empty or absent
 * result. bound() changes its argument in place, so it has to run before rows() or listRows() for
 * them to return the trimmed list.
 */
#include "core/types/api_envelope.h"

#include "core/logging/dev_log.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString typeName(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("Null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        return d == std::trunc(d) && std::isfinite(d) ? QStringLiteral("int")
                                                      : QStringLiteral("double");
    }
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Array:
        return QStringLiteral("List");
    case QJsonValue::Object:
        return QStringLiteral("Map");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("Null");
}

// Cuts to at most maxChars UTF-16 units and adds one to count for a cut text. A text that fits
// comes back unchanged and uncounted.
QString shortenedText(const QString& text, qsizetype maxChars, qsizetype& count) {
    if (text.size() <= maxChars) {
        return text;
    }
    ++count;
    // Not inside a surrogate pair.
    qsizetype cut = maxChars;
    // With maxChars 5, a text whose fifth and sixth units form one character is cut to 4, since
    // half a pair would be malformed UTF-16.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut);
}

// Whether a label inside `value` is longer than `maxChars`. Read without copying, so a reply
// with nothing to shorten is left as it came.
bool hasLongLabel(const QJsonValue& value, qsizetype maxChars) {
    // A text directly inside a list has no key and so is no label: the recursive call reaches the
    // isObject test and returns false.
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        return std::any_of(list.begin(), list.end(), [maxChars](const QJsonValue& item) {
            return hasLongLabel(item, maxChars);
        });
    }
    if (!value.isObject()) {
        return false;
    }
    const QJsonObject map = value.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QJsonValue item = it.value();
        if (item.isString() ? ApiEnvelope::isLabelKey(it.key()) && item.toString().size() > maxChars
                            : hasLongLabel(item, maxChars)) {
            return true;
        }
    }
    return false;
}

// Shortens the labels inside `value`; only the parts holding a long label are rebuilt.
QJsonValue shortened(const QJsonValue& value, qsizetype maxChars, qsizetype& count) {
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonValue item = list.at(i);
            if (hasLongLabel(item, maxChars)) {
                list.replace(i, shortened(item, maxChars, count));
            }
        }
        return list;
    }
    if (!value.isObject()) {
        return value;
    }
    QJsonObject map = value.toObject();
    // Only values are assigned during the walk; no key is added or removed, so the iterator stays
    // valid.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QJsonValue item = it.value();
        if (item.isString()) {
            if (ApiEnvelope::isLabelKey(it.key()) && item.toString().size() > maxChars) {
                it.value() = shortenedText(item.toString(), maxChars, count);
            }
        } else if (hasLongLabel(item, maxChars)) {
            it.value() = shortened(item, maxChars, count);
        }
    }
    return map;
}

// Applies both limits to one list. With 250 rows and maxRows 200, rowsDropped becomes 50 and rows
// 0 to 199 stay. Rows are cut first, so labels in dropped rows are neither searched nor counted.
QJsonArray boundedRows(QJsonArray rows, qsizetype maxRows, qsizetype maxChars,
                       ApiEnvelope::Trimmed& trimmed) {
    if (rows.size() > maxRows) {
        trimmed.rowsDropped = rows.size() - maxRows;
        // A fresh list of the kept rows, so the dropped ones are freed with the reply.
        QJsonArray kept;
        for (qsizetype i = 0; i < maxRows; ++i) {
            kept.append(rows.at(i));
        }
        rows = kept;
    }
    if (!hasLongLabel(rows, maxChars)) {
        return rows;
    }
    return shortened(rows, maxChars, trimmed.labelsShortened).toArray();
}

} // namespace

// The match is case-sensitive: "user_name" counts through its suffix, while "filename" and "Name"
// do not.
bool ApiEnvelope::isLabelKey(QStringView key) {
    return key == u"name" || key == u"title" || key == u"email" || key == u"username" ||
           key.endsWith(u"_name");
}

// Looks for the list in the same places as rows(): the body itself, body.data or body.data.data.
// Keys beside the list, such as paging totals, keep the server's figures even when rows were
// dropped.
ApiEnvelope::Trimmed ApiEnvelope::bound(QJsonValue& body, qsizetype maxRows,
                                        qsizetype maxLabelChars) {
    Trimmed trimmed;
    if (body.isArray()) {
        body = boundedRows(body.toArray(), maxRows, maxLabelChars, trimmed);
        return trimmed;
    }
    if (!body.isObject()) {
        return trimmed;
    }
    QJsonObject map = body.toObject();
    const QJsonValue data = map.value(QLatin1String("data"));
    if (data.isArray()) {
        map.insert(QLatin1String("data"),
                   boundedRows(data.toArray(), maxRows, maxLabelChars, trimmed));
    } else if (data.isObject()) {
        QJsonObject paginator = data.toObject();
        const QJsonValue inner = paginator.value(QLatin1String("data"));
        if (!inner.isArray()) {
            return trimmed;
        }
        // The objects here are copies, so the changed paginator has to go back into map, and map
        // into body, for the caller to see the cut.
        paginator.insert(QLatin1String("data"),
                         boundedRows(inner.toArray(), maxRows, maxLabelChars, trimmed));
        map.insert(QLatin1String("data"), paginator);
    } else {
        return trimmed;
    }
    if (trimmed.any()) {
        body = map;
    }
    return trimmed;
}

// A null "data" counts as no rows and is not logged. A map without "data" also gives no rows, but
// is logged with its key names.
QJsonArray ApiEnvelope::rows(const QJsonValue& body) {
    if (body.isArray()) {
        return body.toArray();
    }
    if (body.isObject()) {
        const QJsonObject map = body.toObject();
        const auto it = map.constFind(QLatin1String("data"));
        if (it != map.constEnd()) {
            const QJsonValue data = it.value();
            if (data.isArray()) {
                return data.toArray();
            }
            if (data.isNull()) {
                return {};
            }
            if (data.isObject()) {
                const QJsonValue inner = data.toObject().value(QLatin1String("data"));
                if (inner.isArray()) {
                    return inner.toArray();
                }
            }
        }
        devLog(QStringLiteral("Unexpected rows shape: ") + typeName(body) +
                   QStringLiteral(" keys=[") + map.keys().join(QStringLiteral(", ")) +
                   QLatin1Char(']'),
               QStringLiteral("ApiEnvelope"));
        return {};
    }
    devLog(QStringLiteral("Unexpected rows shape: ") + typeName(body),
           QStringLiteral("ApiEnvelope"));
    return {};
}

// Reports failure where rows() hides it: {"data": null} gives nothing here and an empty list
// there. Nothing is logged, so handling nullopt is left to the caller.
std::optional<QJsonArray> ApiEnvelope::listRows(const QJsonValue& body) {
    if (body.isArray()) {
        return body.toArray();
    }
    if (!body.isObject()) {
        return std::nullopt;
    }
    const QJsonObject map = body.toObject();
    const auto it = map.constFind(QLatin1String("data"));
    if (it == map.constEnd()) {
        return QJsonArray();
    }
    const QJsonValue data = it.value();
    if (data.isArray()) {
        return data.toArray();
    }
    if (data.isObject()) {
        const QJsonValue inner = data.toObject().value(QLatin1String("data"));
        if (inner.isArray()) {
            return inner.toArray();
        }
    }
    return std::nullopt;
}

// The presence of the key decides: {"data": {"id": 7}} yields the inner object, {"id": 7} the
// whole map, and {"data": null} nothing, because a present key of another type is not replaced by
// the body.
std::optional<QJsonObject> ApiEnvelope::object(const QJsonValue& body, const QString& key) {
    if (!body.isObject()) {
        return std::nullopt;
    }
    const QJsonObject map = body.toObject();
    const auto it = map.constFind(key);
    if (it == map.constEnd()) {
        return map;
    }
    if (it.value().isObject()) {
        return it.value().toObject();
    }
    return std::nullopt;
}

// Tries "meta" at the top, then inside "data", and last takes the whole body when it has
// "current_page". In that last case the result also holds the body's other keys, the rows
// included.
QJsonObject ApiEnvelope::meta(const QJsonValue& body) {
    if (!body.isObject()) {
        return {};
    }
    const QJsonObject map = body.toObject();
    const QJsonValue meta = map.value(QLatin1String("meta"));
    if (meta.isObject()) {
        return meta.toObject();
    }
    const QJsonValue data = map.value(QLatin1String("data"));
    if (data.isObject()) {
        const QJsonValue inner = data.toObject().value(QLatin1String("meta"));
        if (inner.isObject()) {
            return inner.toObject();
        }
    }
    if (map.contains(QLatin1String("current_page"))) {
        return map;
    }
    return {};
}

std::optional<QString> ApiEnvelope::message(const QJsonValue& body) {
    if (!body.isObject()) {
        return std::nullopt;
    }
    const QJsonValue m = body.toObject().value(QLatin1String("message"));
    if (m.isString()) {
        return m.toString();
    }
    return std::nullopt;
}

std::optional<qint64> ApiEnvelope::readInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        // Whole numbers keep their exact 64-bit value; others truncate.
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        // toInteger returns its default for a number without an exact 64-bit form, so the smallest
        // qint64 marks that case: 42 returns here, while 2.9 goes on and is truncated to 2, and
        // -2.9 to -2.
        const qint64 exact = value.toInteger(sentinel);
        if (exact != sentinel) {
            return exact;
        }
        // The cast below is undefined outside the qint64 range, which ends near 9.223e18; this
        // slightly tighter bound returns nothing before that.
        if (d >= 9.2e18 || d <= -9.2e18) {
            return std::nullopt;
        }
        return static_cast<qint64>(std::trunc(d));
    }
    if (value.isString()) {
        bool ok = false;
        QString text = value.toString().trimmed();
        if (text.startsWith(QLatin1Char('+'))) {
            text.remove(0, 1);
        }
        // The whole remaining text has to be an integer: " +42 " gives 42, while "12.5", "12 px"
        // and an empty text give nothing.
        const qint64 parsed = text.toLongLong(&ok, 10);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}
