/*
 * Reads typed values out of JSON objects with differing tolerance for bad input, and converts ISO
 * date texts both ways. The strict and frame readers throw JsonShapeError on a wrong type and
 * return nothing for an absent or null value, which the required ones refuse as well. Lenient
 * readers turn a wrong type into nothing or an empty value, and loose ones convert a value of
 * another type to text through textOf. Date readers fetch the text by one of these rules and then
 * hand it to a date parser.
 */
#include "core/types/json_fields.h"
#include "core/types/delta_cursor.h"
#include "utils/common/json_text.h"
#include "utils/format/iso_date_time_fields.h"
#include "utils/format/util_date_time_parser.h"

#include <QLocale>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace json_fields {

// Throws on every call, so the strict readers can convert the value right after their type test
// without an else branch.
void wrongType(const QString& key, const char* expected) {
    throw JsonShapeError(
        QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)).toStdString());
}

// QJsonObject::value gives Undefined for an absent key, so the readers that call this treat an
// absent key and an explicit null alike.
bool isMissing(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

QString typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Undefined also reads as "null", so requiredFrameText on an absent key "id" reports "id is
    // null, not a text".
    return QStringLiteral("null");
}

namespace {

[[noreturn]] void frameWrongType(const QString& key, const QJsonValue& value,
                                 const char* expected) {
    throw JsonShapeError(QStringLiteral("%1 is %2, not %3")
                             .arg(key, typeName(value), QLatin1String(expected))
                             .toStdString());
}

} // namespace

std::optional<QString> frameText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isString()) {
        frameWrongType(key, value, "a text");
    }
    return value.toString();
}

std::optional<bool> frameBool(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isBool()) {
        frameWrongType(key, value, "a boolean");
    }
    return value.toBool();
}

// Needs no isMissing test: an absent or null value is not a string either and so throws. An empty
// text passes.
QString requiredFrameText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        frameWrongType(key, value, "a text");
    }
    return value.toString();
}

std::optional<QString> strictText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isString()) {
        json_fields::wrongType(key, "a text");
    }
    return value.toString();
}

// The fallback stands in only for an absent or null value; an empty text is kept, and a wrong type
// still throws.
QString strictText(const QJsonObject& json, const QString& key, const QString& fallback) {
    return strictText(json, key).value_or(fallback);
}

QString requiredText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        throw JsonShapeError(QStringLiteral("\"%1\" is required text").arg(key).toStdString());
    }
    return value.toString();
}

// The first key with a value decides. A null moves on to the next key, but a number throws even if
// a later key holds text, and an empty text ends the search.
std::optional<QString> firstText(const QJsonObject& json, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (isMissing(value)) {
            continue;
        }
        if (!value.isString()) {
            json_fields::wrongType(QLatin1String(key), "text");
        }
        return value.toString();
    }
    return std::nullopt;
}

std::optional<bool> strictBool(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isBool()) {
        json_fields::wrongType(key, "a bool");
    }
    return value.toBool();
}

std::optional<qint64> strictInt(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number))) {
        json_fields::wrongType(key, "a whole number");
    }
    return static_cast<qint64>(number);
}

std::optional<int> strictInt32(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The range is tested before the cast to int, which would be undefined for larger values. The
    // test is symmetric: -2147483647 to 2147483647 pass, and -2147483648 throws.
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > INT_MAX) {
        json_fields::wrongType(key, "a whole number");
    }
    return static_cast<int>(number);
}

std::optional<qint64> strictTruncatedInt(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isDouble()) {
        json_fields::wrongType(key, "a number");
    }
    // Drops the fraction towards zero where strictInt would throw: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<qint64>(std::trunc(value.toDouble()));
}

std::optional<QJsonObject> strictObject(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        json_fields::wrongType(key, "an object");
    }
    return value.toObject();
}

std::optional<QJsonArray> strictArray(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isArray()) {
        json_fields::wrongType(key, "a list");
    }
    return value.toArray();
}

// An absent or null list gives an empty one, but a single element that is not text fails the whole
// read; lenientTextArray skips such elements instead.
QStringList textArray(const QJsonObject& json, const QString& key) {
    QStringList texts;
    const std::optional<QJsonArray> array = strictArray(json, key);
    if (!array) {
        return texts;
    }
    for (const QJsonValue& element : *array) {
        if (!element.isString()) {
            throw JsonShapeError(
                QStringLiteral("\"%1\" holds an element that is not text").arg(key).toStdString());
        }
        texts.append(element.toString());
    }
    return texts;
}

// Skips elements that are not objects, so an index in the result may differ from the one in array:
// [{}, null, {}] gives two objects.
QList<QJsonObject> objectElements(const QJsonArray& array) {
    QList<QJsonObject> objects;
    for (const QJsonValue& element : array) {
        if (element.isObject()) {
            objects.append(element.toObject());
        }
    }
    return objects;
}

std::optional<QString> lenientText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QString> lenientNonEmptyText(const QJsonObject& json, const QString& key) {
    std::optional<QString> text = lenientText(json, key);
    return text && !text->isEmpty() ? text : std::nullopt;
}

std::optional<QJsonObject> lenientObject(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

QJsonArray lenientArray(const QJsonObject& json, const QString& key) {
    // toArray gives an empty array for an absent key or another type, so no test is needed.
    return json.value(key).toArray();
}

QStringList lenientTextArray(const QJsonValue& value) {
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isString()) {
            texts.append(element.toString());
        }
    }
    return texts;
}

namespace {

QString numberText(double number, NumberText form) {
    if (form == NumberText::seventeenDigits) {
        // Whole numbers below 2^53 (about 9.007e15) are exact in a double, so they print as
        // integers. Others get 17 significant digits, enough to read the same double back: 0.1
        // becomes "0.10000000000000001".
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15) {
            return QString::number(static_cast<qint64>(number));
        }
        return QString::number(number, 'g', 17);
    }
    const auto whole = static_cast<qint64>(number);
    if (number == static_cast<double>(whole)) {
        return QString::number(whole);
    }
    // QString::number defaults to six significant digits, so sixDigits turns 3.14159265 into
    // "3.14159", while the shortest form keeps "3.14159265".
    return form == NumberText::sixDigits
               ? QString::number(number)
               : QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Null and undefined give an empty text, so a caller that must tell a missing value from an empty
// text needs looseText.
QString textOf(const QJsonValue& value, NumberText form) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberText(value.toDouble(), form);
    case QJsonValue::Array:
    case QJsonValue::Object:
        return compactJsonText(value);
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

std::optional<QString> looseText(const QJsonValue& value, NumberText form) {
    if (isMissing(value)) {
        return std::nullopt;
    }
    return textOf(value, form);
}

std::optional<QString> looseText(const QJsonObject& json, const QString& key) {
    return looseText(json.value(key));
}

// Only absent and null values are passed over; an empty text, false or 0 counts as found. Where
// firstText refuses a wrong type, this converts it.
std::optional<QString> firstLooseText(const QJsonObject& json,
                                      std::initializer_list<const char*> keys, NumberText form) {
    for (const char* key : keys) {
        if (std::optional<QString> text = looseText(json.value(QLatin1String(key)), form)) {
            return text;
        }
    }
    return std::nullopt;
}

QString lenientTextOrNumber(const QJsonValue& value, NumberText form) {
    return value.isString() || value.isDouble() ? textOf(value, form) : QString();
}

QString lenientScalarText(const QJsonObject& json, const char* key, NumberText form) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isString() || value.isDouble() || value.isBool()) {
        return textOf(value, form);
    }
    return QString();
}

// Goes one object deeper per key: path {"a", "b"} on {"a": {"b": "x"}} gives "x". A missing key, a
// step through a non-object or a final value that is not text gives an empty text.
QString lenientTextAt(const QJsonObject& json, std::initializer_list<const char*> path) {
    QJsonValue current = json;
    for (const char* key : path) {
        if (!current.isObject() || !current.toObject().contains(QLatin1String(key))) {
            return QString();
        }
        current = current.toObject().value(QLatin1String(key));
    }
    return current.isString() ? current.toString() : QString();
}

namespace {

// The form servers and the caches write ("2026-04-01T08:00:00.000000Z", an offset instead of
// the "Z", or none) read without the pattern: a cache read parses one per row. Anything else
// (no seconds, spaces, other digits) is left to the pattern; nullopt then.
std::optional<std::optional<QDateTime>> parseIsoDateTimeQuickly(QStringView text) {
    const std::optional<IsoDateTimeFields> fields = readIsoDateTimeFields(text, 9);
    if (!fields) {
        return std::nullopt;
    }
    // Returns a filled outer optional holding an empty inner one: the text was read but names no
    // real date or time, so parseIsoDateTime must not try the pattern. A bare std::nullopt would
    // empty the outer one and start that second attempt.
    if (!fields->date.isValid() || !fields->time.isValid()) {
        return std::optional<QDateTime>();
    }
    switch (fields->zone) {
    case IsoDateTimeFields::Zone::none:
        return std::optional<QDateTime>(QDateTime(fields->date, fields->time));
    case IsoDateTimeFields::Zone::utc:
        return std::optional<QDateTime>(QDateTime(fields->date, fields->time, Qt::UTC));
    case IsoDateTimeFields::Zone::offset:
        break;
    }
    return std::optional<QDateTime>(
        QDateTime(fields->date, fields->time, Qt::OffsetFromUTC, fields->offsetSeconds));
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    if (const std::optional<std::optional<QDateTime>> quick = parseIsoDateTimeQuickly(text)) {
        return *quick;
    }
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    int msec = 0;
    if (!match.captured(7).isEmpty()) {
        // Padding makes the fraction milliseconds: "5" becomes 500, and "123456" is cut to 123, so
        // finer digits are lost.
        msec = (match.captured(7) + QStringLiteral("00")).left(3).toInt();
    }
    // Groups that did not match capture empty texts, which toInt turns into 0, so "2026-04-01"
    // means midnight and "08:30" has zero seconds.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        return QDateTime(date, time);
    }
    if (zone.compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0) {
        return QDateTime(date, time, Qt::UTC);
    }
    QString digits = zone.mid(1);
    digits.remove(QLatin1Char(':'));
    // "-03:30" leaves "0330" and gives -(3 * 3600 + 30 * 60) = -12600 seconds; "+02" has no minute
    // digits and uses 0.
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
}

// Takes the wider set of forms parseMicros accepts, such as "20260401T080000Z", and returns UTC
// whatever offset the text had. The division drops microseconds: 1234567 becomes 1234 ms.
std::optional<QDateTime> parseUtcDateTime(const QString& text) {
    const std::optional<qint64> micros = DeltaCursor::parseMicros(text);
    if (!micros) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(*micros / 1000, Qt::UTC);
}

std::optional<QDateTime> lenientUtcTime(const QJsonValue& value) {
    return value.isString() ? parseUtcDateTime(value.toString()) : std::nullopt;
}

// Mixes two rules: a value that is not text throws through strictText, while a text that is no
// date gives nothing.
std::optional<QDateTime> textTime(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = strictText(json, key);
    return text ? parseIsoDateTime(*text) : std::nullopt;
}

// Stricter than textTime: a text that cannot be parsed throws as well, so nothing is returned only
// for an absent or null value.
std::optional<QDateTime> strictAppZoneTime(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = strictText(json, key);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime parsed = UtilDateTimeParser::parseIso8601(*text);
    if (!parsed.isValid()) {
        json_fields::wrongType(key, "an ISO-8601 date-time");
    }
    return parsed;
}

std::optional<QDateTime> lenientTime(const QJsonValue& value) {
    return value.isString() ? parseIsoDateTime(value.toString()) : std::nullopt;
}

// Gives nothing in the cases where strictAppZoneTime throws, so an invalid QDateTime does not
// reach the caller.
std::optional<QDateTime> lenientAppZoneTime(const QJsonValue& value) {
    if (!value.isString() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    const QDateTime parsed = UtilDateTimeParser::parseIso8601(value.toString());
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed;
}

// The suffix lets parseIsoDateTime restore the same kind of time: "Z" for UTC, the offset written
// by ISODateWithMs, and none for local time, which that parser reads as local again.
QString formatIsoDateTime(const QDateTime& value) {
    if (value.timeSpec() == Qt::UTC) {
        return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
    }
    if (value.timeSpec() == Qt::OffsetFromUTC) {
        return value.toString(Qt::ISODateWithMs);
    }
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Writes an explicit null for a missing value; an empty text stays an empty text.
QJsonValue orNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace json_fields
