#pragma once

#include "features/contact_book/domain/entities/member_import.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

struct SpreadsheetSheet;

// Reads what the user typed into a member sheet, so a refused cell can show it. Only the
// XLSX format is understood.
class MemberImportSheetReader {
public:
    static constexpr char logName[] = "MemberImportSheetReader";

    virtual ~MemberImportSheetReader() = default;
    // Parses on a background worker; throws when the file cannot be read or parsed.
    virtual QCoro::Task<MemberSheetValues> read(QString filePath);

    // The values of a workbook's first sheet: by header when a column's header is known,
    // else by the template's columns A to F with the first row as data.
    static MemberSheetValues valuesOf(const QByteArray& xlsxBytes);
    static MemberSheetValues valuesOfRows(const QList<QStringList>& rows);
    // Lower case with everything but a-z removed.
    static QString normalise(const QString& header);
    static std::optional<ContactImportField> fieldOfHeader(const QString& header);
};
