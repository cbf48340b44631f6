#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// The member attributes in template order; the index is the template's column (A to F).
enum class ContactImportField { name, email, phone, systemRole, position, department };

inline constexpr int kContactImportFieldCount = 6;

// Sheet row number (1-based, the header being row 1) → the values of that row by field.
using MemberSheetValues = QMap<int, QMap<ContactImportField, QString>>;

struct MemberImportSummary {
    int total = 0;
    int create = 0;
    int update = 0;
    int skip = 0;
    bool operator==(const MemberImportSummary&) const = default;
};

// The server's reading of one sheet row.
struct MemberImportParsedRow {
    int row = 0;
    QString name;
    // The member's e-mail address or phone number.
    QString identifier;
    QString role;
    QString department;
    bool isEmailIdentifier() const { return identifier.contains(QLatin1Char('@')); }
    bool operator==(const MemberImportParsedRow&) const = default;
};

struct MemberImportError {
    std::optional<int> row;
    std::optional<ContactImportField> field;
    // An error key or a sentence.
    QString message;
    std::optional<QString> value;
    bool isCellError() const { return row && field; }
    bool operator==(const MemberImportError&) const = default;
};

// One line of the warning table.
struct ContactImportRow {
    // The member's place under the header: the sheet row number minus 1.
    int number = 0;
    QString name;
    QString email;
    QString phone;
    QString systemRole;
    QString position;
    QString department;
    QMap<ContactImportField, QString> cellErrors;

    const QString& valueOf(ContactImportField field) const;
    QString& valueOf(ContactImportField field) {
        return const_cast<QString&>(std::as_const(*this).valueOf(field));
    }
    bool operator==(const ContactImportRow&) const = default;
};

// The server's verdict on one uploaded sheet.
struct MemberImportCheck {
    bool ok = false;
    MemberImportSummary summary;
    QList<MemberImportParsedRow> rows;
    QList<MemberImportError> errors;
    // Read from the file itself; empty unless attached with withSheetValues.
    MemberSheetValues sheetValues;

    MemberImportCheck withSheetValues(MemberSheetValues values) const;
    bool hasCellErrors() const;
    // The errors without a row or a field, with a message, in reply order.
    QList<MemberImportError> generalErrors() const;
    bool canCommit() const { return ok && errors.isEmpty(); }
    // One line per row with cell errors, in row order, each value taken from the error, else
    // the file, else the server's reading of the row.
    QList<ContactImportRow> invalidSheetRows() const;
    bool operator==(const MemberImportCheck&) const = default;
};
