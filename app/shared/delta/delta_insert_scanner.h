#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the text functions need of one element of a stored delta.
struct DeltaElementInsert {
    bool isObject = false;
    bool hasInsert = false;            // an object with the key "insert"
    std::optional<QString> textInsert; // its value, when that is a string
};

// Reads a stored delta in one pass over the text, without building JSON values:
// the elements of the top-level array, or nothing when the text is not strict
// JSON (RFC 8259: no bad escapes, raw control characters, trailing commas or
// garbage) or is not an array. With duplicate keys the last one counts.
std::optional<QList<DeltaElementInsert>> scanDeltaInserts(QStringView json);

// True when the text is one strict JSON value (surrounding white space allowed).
bool isStrictJson(QStringView json);
