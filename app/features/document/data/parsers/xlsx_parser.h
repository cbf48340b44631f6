#pragma once

#include "features/document/data/parsers/spreadsheet_workbook.h"

#include <QByteArray>

// The most rows and columns a sheet keeps (A to CV).
inline constexpr int kXlsxMaxRows = 5000;
inline constexpr int kXlsxMaxColumns = 100;

// Reads an .xlsx file's bytes: every cell as the text a reader expects (shared and inline
// strings, "TRUE"/"FALSE", error codes, plain numbers, dates and times by their format).
// Throws OoxmlParseException for every refusal of the package and missingPart without a
// workbook part. Widget-free: run it on a worker thread.
SpreadsheetWorkbook parseXlsxBytes(const QByteArray& bytes);

namespace xlsx {

// A number as a sheet shows it without a format: whole numbers below 10^15 as integers, else
// ten significant digits with trailing zeros dropped ("1.5", "1.000000000e+20").
QString plainNumber(double value);

// The column of a cell reference: "A1" → 0, "AA7" → 26; -1 without leading capitals.
int columnIndexOf(const QString& reference);

} // namespace xlsx
