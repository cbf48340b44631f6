/*
 * Compares the json_fields readers side by side on the same input. Each table row gives one field
 * as raw JSON, `record` wraps it in an object under "v", and the columns hold what each reader
 * should make of it. `outcome` and the `shown` overloads turn every result into text, so a value,
 * "none" and "throws" fit in one column type. Reading along a row shows where strict, lenient and
 * loose readers part ways.
 */
#include "core/types/json_fields.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using json_fields::NumberText;

// The record {"v": field}; a null `field` gives the record without "v".
QJsonObject record(const char* field) {
    // No field at all, which differs from the text "null": that one gives a record holding "v"
    // with a JSON null.
    if (field == nullptr) {
        return {};
    }
    // The field is pasted in as raw JSON, so a text value must bring its own quotes. A field that
    // does not parse would leave an empty record and pass for an absent one.
    const QByteArray text = QByteArray(R"({"v":)") + field + "}";
    return QJsonDocument::fromJson(text).object();
}

// For readers that take a value instead of a record and key. With an absent field the value is
// Undefined, not Null.
QJsonValue valueOf(const char* field) {
    return record(field).value(QStringLiteral("v"));
}

// Must match the name written into the text by `record`.
const QString key = QStringLiteral("v");

std::string shown(const QString& text) {
    return text.toStdString();
}
std::string shown(bool flag) {
    return flag ? "true" : "false";
}
std::string shown(qint64 number) {
    return std::to_string(number);
}
// Without this overload an int would convert equally well to bool or qint64, and the call would be
// ambiguous.
std::string shown(int number) {
    return std::to_string(number);
}
// Compact output has no spaces or line breaks, so it can be compared with short literals such as
// {"a":1}.
std::string shown(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
std::string shown(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}
// Round brackets keep a list of texts apart from a JSON array, so "()" and "[]" are different
// results in the tables.
std::string shown(const QStringList& texts) {
    return "(" + texts.join(QLatin1Char(',')).toStdString() + ")";
}
// Converting to UTC makes equal instants look equal whatever zone they carry. Digits below the
// millisecond are dropped.
std::string shown(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}
// Must stand below the plain overloads: for built-in types such as qint64 the inner call finds
// just those declared before it.
template <typename T> std::string shown(const std::optional<T>& value) {
    return value ? shown(*value) : "none";
}

// What a reader made of a record: its value written out, "none", or "throws".
template <typename Read> std::string outcome(Read read) {
    // Only JsonShapeError is an expected outcome; another kind of exception passes through and
    // fails the test.
    try {
        return shown(read());
    } catch (const JsonShapeError&) {
        return "throws";
    }
}

constexpr const char* absent = nullptr;

} // namespace

TEST(JsonFields, ReadsText) {
    struct Case {
        const char* field;
        std::string strict, required, lenient, nonEmpty, loose;
    };
    // A null field reads like an absent one. On a wrong type the strict and required readers
    // throw, the lenient ones give nothing and the loose one writes the value as text. Empty text
    // is a value for all but the non-empty reader.
    const Case cases[] = {
        {absent, "none", "throws", "none", "none", "none"},
        {"null", "none", "throws", "none", "none", "none"},
        {"7", "throws", "throws", "none", "none", "7"},
        {"1.5", "throws", "throws", "none", "none", "1.5"},
        {"true", "throws", "throws", "none", "none", "true"},
        {R"({"a":1})", "throws", "throws", "none", "none", R"({"a":1})"},
        {R"("")", "", "", "", "none", ""},
        {R"("hi")", "hi", "hi", "hi", "hi", "hi"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = record(c.field);
        // The absent row has a null pointer for its field, so failure messages need a name for it.
        const char* name = c.field ? c.field : "absent";
        EXPECT_EQ(outcome([&] { return json_fields::strictText(json, key); }), c.strict) << name;
        EXPECT_EQ(outcome([&] { return json_fields::requiredText(json, key); }), c.required)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientText(json, key); }), c.lenient) << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientNonEmptyText(json, key); }), c.nonEmpty)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::looseText(json, key); }), c.loose) << name;
        // The fallback replaces a missing value and nothing else: "" stays empty and a wrong type
        // still throws.
        const std::string withFallback = c.strict == "none" ? "fallback" : c.strict;
        EXPECT_EQ(outcome([&] { return json_fields::strictText(json, key, "fallback"); }),
                  withFallback)
            << name;
    }
}

TEST(JsonFields, ReadsBool) {
    struct Case {
        const char* field;
        std::string strict;
    };
    // Neither the text "true" nor the number 1 is taken as a flag.
    const Case cases[] = {
        {absent, "none"}, {"null", "none"}, {R"("true")", "throws"},
        {"1", "throws"},  {"true", "true"}, {"false", "false"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = record(c.field);
        EXPECT_EQ(outcome([&] { return json_fields::strictBool(json, key); }), c.strict)
            << (c.field ? c.field : "absent");
    }
}

TEST(JsonFields, ReadsWholeNumbers) {
    struct Case {
        const char* field;
        std::string whole, int32, truncated;
    };
    // 7.5 is refused by the two whole-number readers and cut to 7 by the truncating one, which
    // still refuses the text "7". 3000000000 is above the 32-bit maximum of 2147483647, so
    // strictInt32 throws instead of wrapping round.
    const Case cases[] = {
        {absent, "none", "none", "none"},
        {"null", "none", "none", "none"},
        {R"("7")", "throws", "throws", "throws"},
        {"true", "throws", "throws", "throws"},
        {"7", "7", "7", "7"},
        {"-7", "-7", "-7", "-7"},
        {"7.5", "throws", "throws", "7"},
        {"3000000000", "3000000000", "throws", "3000000000"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = record(c.field);
        const char* name = c.field ? c.field : "absent";
        EXPECT_EQ(outcome([&] { return json_fields::strictInt(json, key); }), c.whole) << name;
        EXPECT_EQ(outcome([&] { return json_fields::strictInt32(json, key); }), c.int32) << name;
        EXPECT_EQ(outcome([&] { return json_fields::strictTruncatedInt(json, key); }), c.truncated)
            << name;
    }
}

TEST(JsonFields, ReadsObjectsAndLists) {
    struct Case {
        const char* field;
        std::string object, lenientObject, list, lenientList, texts, lenientTexts;
    };
    // The lenient list readers and textArray give an empty list for a missing field, so callers
    // get no "none" from them. For ["a",2] textArray throws because of one wrong element, while
    // lenientTextArray leaves out the 2 and keeps "a"; lenientArray does not look at element types
    // here and keeps both.
    const Case cases[] = {
        {absent, "none", "none", "none", "[]", "()", "()"},
        {"null", "none", "none", "none", "[]", "()", "()"},
        {R"("x")", "throws", "none", "throws", "[]", "throws", "()"},
        {R"({"a":1})", R"({"a":1})", R"({"a":1})", "throws", "[]", "throws", "()"},
        {R"(["a",2])", "throws", "none", R"(["a",2])", R"(["a",2])", "throws", "(a)"},
        {R"(["a","b"])", "throws", "none", R"(["a","b"])", R"(["a","b"])", "(a,b)", "(a,b)"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = record(c.field);
        const char* name = c.field ? c.field : "absent";
        EXPECT_EQ(outcome([&] { return json_fields::strictObject(json, key); }), c.object) << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientObject(json, key); }), c.lenientObject)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::strictArray(json, key); }), c.list) << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientArray(json, key); }), c.lenientList)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::textArray(json, key); }), c.texts) << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientTextArray(valueOf(c.field)); }),
                  c.lenientTexts)
            << name;
    }
    // The number is left out and the empty object still counts, so 2 of the 3 elements remain.
    const QJsonArray mixed{QJsonObject{{"a", 1}}, 2, QJsonObject{}};
    EXPECT_EQ(json_fields::objectElements(mixed).size(), 2);
}

TEST(JsonFields, ReadsTimes) {
    struct Case {
        const char* field;
        std::string text, lenient, strictAppZone, lenientAppZone, lenientUtc;
    };
    const std::string eight = "2026-04-01T08:00:00.000Z";
    const std::string six = "2026-04-01T06:00:00.123Z";
    // The number 7 makes textTime throw, but text that is no time gives nothing; strictAppZoneTime
    // throws for both. Since `shown` converts to UTC, the columns check the instant and not the
    // zone a reader attaches to it. 08:00 at +02:00 is 06:00 UTC, and .123456 is shown as .123.
    const Case cases[] = {
        {absent, "none", "none", "none", "none", "none"},
        {"null", "none", "none", "none", "none", "none"},
        {"7", "throws", "none", "throws", "none", "none"},
        {R"("")", "none", "none", "throws", "none", "none"},
        {R"("soon")", "none", "none", "throws", "none", "none"},
        {R"("2026-04-01T08:00:00Z")", eight, eight, eight, eight, eight},
        {R"("2026-04-01T08:00:00.123456+02:00")", six, six, six, six, six},
    };
    for (const Case& c : cases) {
        const QJsonObject json = record(c.field);
        const char* name = c.field ? c.field : "absent";
        EXPECT_EQ(outcome([&] { return json_fields::textTime(json, key); }), c.text) << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientTime(valueOf(c.field)); }), c.lenient)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::strictAppZoneTime(json, key); }),
                  c.strictAppZone)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientAppZoneTime(valueOf(c.field)); }),
                  c.lenientAppZone)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::lenientUtcTime(valueOf(c.field)); }),
                  c.lenientUtc)
            << name;
    }
}

// Each caller keeps the number form it always wrote: ids and cursors compare as text.
TEST(JsonFields, WritesAnyValueAsText) {
    struct Case {
        const char* field;
        std::string shortest, sixDigits, seventeenDigits, textOrNumber, scalar;
    };
    // 1234567.5 has eight significant digits, so the six-digit form rounds it to 1.23457e+06, and
    // 0.1 at seventeen digits shows its binary error. The six-digit form still writes 1e17 in
    // full, whereas seventeen digits turn to an exponent. For true, lenientTextOrNumber gives
    // empty text and lenientScalarText gives "true"; both give empty text for an object.
    const Case cases[] = {
        {absent, "", "", "", "", ""},
        {"null", "", "", "", "", ""},
        {R"("a")", "a", "a", "a", "a", "a"},
        {"true", "true", "true", "true", "", "true"},
        {"7", "7", "7", "7", "7", "7"},
        {"0.1", "0.1", "0.1", "0.10000000000000001", "0.1", "0.1"},
        {"1234567.5", "1234567.5", "1.23457e+06", "1234567.5", "1234567.5", "1.23457e+06"},
        {"1e17", "100000000000000000", "100000000000000000", "1e+17", "100000000000000000",
         "100000000000000000"},
        {R"({"a":[1]})", R"({"a":[1]})", R"({"a":[1]})", R"({"a":[1]})", "", ""},
    };
    for (const Case& c : cases) {
        const QJsonValue value = valueOf(c.field);
        const char* name = c.field ? c.field : "absent";
        EXPECT_EQ(shown(json_fields::textOf(value)), c.shortest) << name;
        EXPECT_EQ(shown(json_fields::textOf(value, NumberText::sixDigits)), c.sixDigits) << name;
        EXPECT_EQ(shown(json_fields::textOf(value, NumberText::seventeenDigits)), c.seventeenDigits)
            << name;
        EXPECT_EQ(shown(json_fields::lenientTextOrNumber(value, NumberText::shortest)),
                  c.textOrNumber)
            << name;
        EXPECT_EQ(
            shown(json_fields::lenientScalarText(record(c.field), "v", NumberText::sixDigits)),
            c.scalar)
            << name;
        // looseText must have a value exactly where isMissing says the field is there, so the two
        // cannot drift apart.
        EXPECT_EQ(json_fields::looseText(value).has_value(), !json_fields::isMissing(value))
            << name;
    }
}

TEST(JsonFields, FirstKeyHoldingAValueDecides) {
    struct Case {
        const char* json;
        std::string strict, loose;
    };
    // Null is passed over, but "" is a value and ends the search. A 5 under "a" ends it too:
    // firstText throws instead of trying "b", and firstLooseText writes "5".
    const Case cases[] = {
        {"{}", "none", "none"},
        {R"({"a":null,"b":"x"})", "x", "x"},
        {R"({"a":"","b":"x"})", "", ""},
        {R"({"a":5,"b":"x"})", "throws", "5"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = QJsonDocument::fromJson(c.json).object();
        EXPECT_EQ(outcome([&] {
                      return json_fields::firstText(json, {"a", "b"});
                  }),
                  c.strict)
            << c.json;
        EXPECT_EQ(outcome([&] {
                      return json_fields::firstLooseText(json, {"a", "b"}, NumberText::shortest);
                  }),
                  c.loose)
            << c.json;
    }
}

TEST(JsonFields, ReadsTextAtTheEndOfAPath) {
    struct Case {
        const char* json;
        std::string text;
    };
    // A missing step, a step that is no object and a last value that is not text all end in empty
    // text, with no exception.
    const Case cases[] = {
        {"{}", ""},
        {R"({"a":"x"})", ""},
        {R"({"a":{"b":5}})", ""},
        {R"({"a":{"b":"x"}})", "x"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = QJsonDocument::fromJson(c.json).object();
        EXPECT_EQ(shown(json_fields::lenientTextAt(json, {"a", "b"})), c.text) << c.json;
    }
}

// The socket frames read by the same rule; their failures name the type found, which their
// logs show.
TEST(JsonFields, ReadsSocketFrameFields) {
    struct Case {
        const char* field;
        std::string text, required, flag;
    };
    // Same split as in the strict text readers: a missing field is "none" unless it is required,
    // and a wrong type throws.
    const Case cases[] = {
        {absent, "none", "throws", "none"},   {"null", "none", "throws", "none"},
        {"7", "throws", "throws", "throws"},  {R"("x")", "x", "x", "throws"},
        {"true", "throws", "throws", "true"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = record(c.field);
        const char* name = c.field ? c.field : "absent";
        EXPECT_EQ(outcome([&] { return json_fields::frameText(json, key); }), c.text) << name;
        EXPECT_EQ(outcome([&] { return json_fields::requiredFrameText(json, key); }), c.required)
            << name;
        EXPECT_EQ(outcome([&] { return json_fields::frameBool(json, key); }), c.flag) << name;
    }
    struct Wording {
        const char* field;
        // The value read is thrown away, as only the exception matters here.
        std::function<void(const QJsonObject&)> read;
        const char* message;
    };
    // An absent field is reported as "null". strictText words its failure differently, with the
    // key in quotes and no type found, so the two kinds of message must not be merged.
    const Wording wordings[] = {
        {"7", [](const QJsonObject& json) { json_fields::frameText(json, key); },
         "v is number, not a text"},
        {absent, [](const QJsonObject& json) { json_fields::requiredFrameText(json, key); },
         "v is null, not a text"},
        {"[]", [](const QJsonObject& json) { json_fields::frameBool(json, key); },
         "v is array, not a boolean"},
        {"7", [](const QJsonObject& json) { json_fields::strictText(json, key); },
         R"("v" is not a text)"},
    };
    for (const Wording& w : wordings) {
        try {
            w.read(record(w.field));
            // Reached only when the reader returned; without this line a reader that stopped
            // throwing would pass unnoticed.
            ADD_FAILURE() << w.message << ": nothing thrown";
        } catch (const JsonShapeError& error) {
            EXPECT_STREQ(error.what(), w.message);
        }
    }
}
