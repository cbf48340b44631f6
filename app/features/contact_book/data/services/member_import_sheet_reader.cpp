/*
 * Extracts the typed values from a member sheet, keyed by sheet row number and field. A read opens
 * the file on a background worker, parses the bytes, takes the first sheet and maps its columns to
 * fields, by header or by position. Cells are trimmed, and blank cells and rows leave no entry.
 */
#include "features/contact_book/data/services/member_import_sheet_reader.h"

#include "features/document/data/parsers/xlsx_parser.h"
#include "utils/background/background_task.h"

#include <QFile>
#include <QHash>

#include <stdexcept>
#include <utility>

// "Phone No." becomes "phoneno". A header without any Latin letter becomes empty and so matches no
// field.
QString MemberImportSheetReader::normalise(const QString& header) {
    QString normal;
    normal.reserve(header.size());
    for (const QChar c : header.toLower()) {
        if (c >= u'a' && c <= u'z') {
            normal.append(c);
        }
    }
    return normal;
}

// The keys must be in normalised form, or they can never match. "System Role" gives systemRole,
// while a plain "Role" gives position.
std::optional<ContactImportField> MemberImportSheetReader::fieldOfHeader(const QString& header) {
    static const QHash<QString, ContactImportField> fields{
        {QStringLiteral("name"), ContactImportField::name},
        {QStringLiteral("email"), ContactImportField::email},
        {QStringLiteral("emailaddress"), ContactImportField::email},
        {QStringLiteral("phone"), ContactImportField::phone},
        {QStringLiteral("phoneno"), ContactImportField::phone},
        {QStringLiteral("phonenumber"), ContactImportField::phone},
        {QStringLiteral("systemrole"), ContactImportField::systemRole},
        {QStringLiteral("position"), ContactImportField::position},
        {QStringLiteral("role"), ContactImportField::position},
        {QStringLiteral("department"), ContactImportField::department},
    };
    const auto found = fields.constFind(normalise(header));
    return found == fields.constEnd() ? std::nullopt : std::optional(*found);
}

MemberSheetValues MemberImportSheetReader::valuesOfRows(const QList<QStringList>& rows) {
    if (rows.isEmpty()) {
        return {};
    }
    // Column → field, in column order.
    QList<std::pair<int, ContactImportField>> columns;
    const QStringList& header = rows.first();
    for (int column = 0; column < header.size(); ++column) {
        // Unknown headers are skipped, and one known header is enough to treat the first row as a
        // header.
        if (const std::optional<ContactImportField> field = fieldOfHeader(header[column])) {
            columns.append({column, *field});
        }
    }
    int firstData = 1;
    if (columns.isEmpty()) {
        for (int index = 0; index < kContactImportFieldCount; ++index) {
            // The cast relies on the enumerators standing in the template's column order.
            columns.append({index, ContactImportField(index)});
        }
        firstData = 0;
    }
    MemberSheetValues values;
    for (int at = firstData; at < rows.size(); ++at) {
        const QStringList& cells = rows[at];
        QMap<ContactImportField, QString> row;
        for (const auto& [column, field] : columns) {
            // A row may hold fewer cells than the header.
            if (column >= cells.size()) {
                continue;
            }
            const QString text = cells[column].trimmed();
            if (!text.isEmpty()) {
                // When two columns map to one field, such as "Phone" and "Phone No", the later
                // non-blank cell wins and a blank one leaves the earlier value.
                row.insert(field, text);
            }
        }
        if (!row.isEmpty()) {
            // The list index is 0-based and the key 1-based: rows[1], the first row under a
            // header, gets key 2. A blank row is left out but still counted, so later keys do not
            // shift.
            values.insert(at + 1, std::move(row));
        }
    }
    return values;
}

MemberSheetValues MemberImportSheetReader::valuesOf(const QByteArray& xlsxBytes) {
    const SpreadsheetWorkbook workbook = parseXlsxBytes(xlsxBytes);
    if (workbook.sheets.isEmpty()) {
        return {};
    }
    return valuesOfRows(workbook.sheets.first().rows);
}

QCoro::Task<MemberSheetValues> MemberImportSheetReader::read(QString filePath) {
    // The lambda captures only a copy of the path and calls a static method, so the worker does
    // not depend on this reader. An unopened file is reported by throwing, which keeps it apart
    // from an empty sheet.
    QCoro::Task<MemberSheetValues> reading =
        runInBackground<MemberSheetValues>([filePath]() -> MemberSheetValues {
            QFile file(filePath);
            if (!file.open(QIODevice::ReadOnly)) {
                throw std::runtime_error("the member sheet cannot be opened");
            }
            return valuesOf(file.readAll());
        });
    co_return co_await reading;
}
