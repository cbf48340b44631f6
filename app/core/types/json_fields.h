#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <stdexcept>

// A server record that does not have the shape its reader needs.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one set of JSON field readers. Absent and null read alike; a present value of the wrong
// type throws JsonShapeError. A reader that lets a wrong type through says so in its name.
namespace json_fields {

bool isMissing(const QJsonValue& value);
// Throws JsonShapeError("\"key\" is not <expected>"), for a record's own checks.
[[noreturn]] void wrongType(const QString& key, const char* expected);

// The JSON type of a value as a failure names it: bool, number, string, array, object or null.
QString typeName(const QJsonValue& value);

// The socket frames' readers: the same rule, but a failure names the key bare and the type
// found ("title is number, not a text"), as the frames' logs always read.
std::optional<QString> frameText(const QJsonObject& json, const QString& key);
std::optional<bool> frameBool(const QJsonObject& json, const QString& key);
QString requiredFrameText(const QJsonObject& json, const QString& key);

// Text that must be a JSON string when present.
std::optional<QString> strictText(const QJsonObject& json, const QString& key);
QString strictText(const QJsonObject& json, const QString& key, const QString& fallback);
// Text that must be there: absent and null throw as a wrong type does.
QString requiredText(const QJsonObject& json, const QString& key);
// The first of `keys` holding a value; that value must be text.
std::optional<QString> firstText(const QJsonObject& json, std::initializer_list<const char*> keys);
// Bool that must be a JSON bool when present.
std::optional<bool> strictBool(const QJsonObject& json, const QString& key);
// Whole number that must be a JSON number without a fraction when present.
std::optional<qint64> strictInt(const QJsonObject& json, const QString& key);
// The same within the range of an int; a larger number throws too.
std::optional<int> strictInt32(const QJsonObject& json, const QString& key);
// A number that must be a JSON number when present; a fraction is dropped.
std::optional<qint64> strictTruncatedInt(const QJsonObject& json, const QString& key);
// Object that must be a JSON object when present.
std::optional<QJsonObject> strictObject(const QJsonObject& json, const QString& key);
// List that must be a JSON array when present.
std::optional<QJsonArray> strictArray(const QJsonObject& json, const QString& key);
// A list whose every element is text; absent or null gives an empty list.
QStringList textArray(const QJsonObject& json, const QString& key);
// The object elements of a list; other elements are skipped.
QList<QJsonObject> objectElements(const QJsonArray& array);

// Lenient readers: a value of another type reads as absent.
std::optional<QString> lenientText(const QJsonObject& json, const QString& key);
// A string that is not empty; anything else gives nothing.
std::optional<QString> lenientNonEmptyText(const QJsonObject& json, const QString& key);
std::optional<QJsonObject> lenientObject(const QJsonObject& json, const QString& key);
// A list, or the empty list for anything else.
QJsonArray lenientArray(const QJsonObject& json, const QString& key);
// The string elements of a list; other elements, or a value that is no list, give nothing.
QStringList lenientTextArray(const QJsonValue& value);

// How a number that is not whole is written as text. Whole numbers are written without a
// fraction ("7", not "7.0") in every form.
enum class NumberText {
    shortest,        // the shortest text that reads back the same number
    sixDigits,       // six significant digits, QString::number's default
    seventeenDigits, // seventeen significant digits; whole numbers only below 9e15
};
// Any value turned to its text: a string as it is, a number as `form` says, true/false, an
// array or object as compact JSON; null and absent give the empty text.
QString textOf(const QJsonValue& value, NumberText form = NumberText::shortest);
// Lenient: any present value as textOf writes it; nothing for absent or null.
std::optional<QString> looseText(const QJsonValue& value, NumberText form = NumberText::shortest);
std::optional<QString> looseText(const QJsonObject& json, const QString& key);
// Lenient: the first of `keys` holding a value, as textOf writes it.
std::optional<QString> firstLooseText(const QJsonObject& json,
                                      std::initializer_list<const char*> keys, NumberText form);
// Lenient: a string or number as text; anything else gives the empty text.
QString lenientTextOrNumber(const QJsonValue& value, NumberText form);
// Lenient: a string, number or bool as text; anything else gives the empty text.
QString lenientScalarText(const QJsonObject& json, const char* key, NumberText form);
// Lenient: the string at the end of a path of objects; anything else gives the empty text.
QString lenientTextAt(const QJsonObject& json, std::initializer_list<const char*> path);

// Lenient ISO-8601: date, optional time after "T" or a blank, optional fraction, optional
// "Z" or offset; without a zone the time is local. Nothing when it does not parse.
std::optional<QDateTime> parseIsoDateTime(const QString& text);
// ISO-8601 read to the microsecond and given in UTC (milliseconds kept); nothing when it does
// not parse. The socket frames' reading, which orders by the microseconds.
std::optional<QDateTime> parseUtcDateTime(const QString& text);
// Lenient: a string read by parseUtcDateTime; anything else gives nothing.
std::optional<QDateTime> lenientUtcTime(const QJsonValue& value);
// ISO-8601 with milliseconds (microseconds are not kept by QDateTime), "Z" for UTC.
QString formatIsoDateTime(const QDateTime& value);
// Text that must be a string when present, read by parseIsoDateTime; unreadable text gives
// nothing.
std::optional<QDateTime> textTime(const QJsonObject& json, const QString& key);
// Lenient: a string read by parseIsoDateTime; anything else gives nothing.
std::optional<QDateTime> lenientTime(const QJsonValue& value);
// Text that must be a string holding an ISO-8601 time when present, read by UtilDateTimeParser
// (a time without a zone is in the app's zone); anything else throws.
std::optional<QDateTime> strictAppZoneTime(const QJsonObject& json, const QString& key);
// Lenient: a non-empty string that UtilDateTimeParser reads; anything else gives nothing.
std::optional<QDateTime> lenientAppZoneTime(const QJsonValue& value);

QJsonValue orNull(const std::optional<QString>& value);

} // namespace json_fields
