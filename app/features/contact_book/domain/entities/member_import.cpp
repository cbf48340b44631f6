/*
 * Evaluates the server's verdict on a member sheet. Errors that name both a row and a field belong
 * to cells and are gathered into table lines; the others are general. A line combines three
 * sources that share the sheet row number as key: the error, the values read from the file and the
 * server's parsed row.
 */
#include "features/contact_book/domain/entities/member_import.h"

#include <QHash>

#include <map>

// Has to return a reference to the row's own member: the non-const overload casts this result and
// writes through it.
const QString& ContactImportRow::valueOf(ContactImportField field) const {
    switch (field) {
    case ContactImportField::name:
        return name;
    case ContactImportField::email:
        return email;
    case ContactImportField::phone:
        return phone;
    case ContactImportField::systemRole:
        return systemRole;
    case ContactImportField::position:
        return position;
    case ContactImportField::department:
        return department;
    }
    return name;
}

MemberImportCheck MemberImportCheck::withSheetValues(MemberSheetValues values) const {
    MemberImportCheck copy = *this;
    copy.sheetValues = std::move(values);
    return copy;
}

bool MemberImportCheck::hasCellErrors() const {
    for (const MemberImportError& error : errors) {
        if (error.isCellError()) {
            return true;
        }
    }
    return false;
}

QList<MemberImportError> MemberImportCheck::generalErrors() const {
    QList<MemberImportError> general;
    for (const MemberImportError& error : errors) {
        // An error with a row but no field counts as general. One without a message is left out
        // here, yet it still keeps canCommit false.
        if (!error.isCellError() && !error.message.isEmpty()) {
            general.append(error);
        }
    }
    return general;
}

namespace {

// What the server's reading of a row gives a column; nothing for the system role.
QString parsedValue(const MemberImportParsedRow* parsed, ContactImportField field) {
    if (!parsed) {
        return {};
    }
    switch (field) {
    case ContactImportField::name:
        return parsed->name;
    case ContactImportField::email:
        // `identifier` holds either an e-mail or a phone number, told apart by the "@", so one of
        // the two columns stays empty.
        return parsed->isEmailIdentifier() ? parsed->identifier : QString();
    case ContactImportField::phone:
        return parsed->isEmailIdentifier() ? QString() : parsed->identifier;
    case ContactImportField::systemRole:
        return {};
    case ContactImportField::position:
        return parsed->role;
    case ContactImportField::department:
        return parsed->department;
    }
    return {};
}

} // namespace

QList<ContactImportRow> MemberImportCheck::invalidSheetRows() const {
    // Row → field → the last cell error of that row and field.
    std::map<int, QMap<ContactImportField, const MemberImportError*>> byRow;
    for (const MemberImportError& error : errors) {
        if (error.isCellError()) {
            byRow[*error.row][*error.field] = &error;
        }
    }
    if (byRow.empty()) {
        return {};
    }
    // The last parsed row of each number.
    QHash<int, const MemberImportParsedRow*> parsedByRow;
    parsedByRow.reserve(rows.size());
    for (const MemberImportParsedRow& parsed : rows) {
        parsedByRow.insert(parsed.row, &parsed);
    }
    QList<ContactImportRow> lines;
    lines.reserve(qsizetype(byRow.size()));
    for (const auto& [rowNumber, cells] : byRow) {
        const MemberImportParsedRow* parsed = parsedByRow.value(rowNumber, nullptr);
        const auto local = sheetValues.constFind(rowNumber);
        ContactImportRow line;
        // Sheet row 5 is shown as number 4, as the header takes row 1.
        line.number = rowNumber - 1;
        // Runs over all the fields, so that the line also shows the cells without an error.
        for (int index = 0; index < kContactImportFieldCount; ++index) {
            const auto field = ContactImportField(index);
            const MemberImportError* cell = cells.value(field, nullptr);
            QString text;
            // An error's empty value counts as none. If row 5 has an e-mail error without a value
            // and the file holds "aye" there, the line shows "aye" beside the message.
            if (cell && cell->value && !cell->value->isEmpty()) {
                text = *cell->value;
            } else if (local != sheetValues.constEnd() && local->contains(field)) {
                text = local->value(field);
            } else {
                // Also reached when the file was read but this cell was blank, since blank cells
                // have no entry.
                text = parsedValue(parsed, field);
            }
            line.valueOf(field) = text;
            if (cell) {
                line.cellErrors.insert(field, cell->message);
            }
        }
        lines.append(std::move(line));
    }
    return lines;
}
