#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Office files the dev backend serves, zipped at run time from the small XML templates of
// dev_office.cpp; none is a committed binary.

// A ZIP archive of (entry name, bytes), every entry deflated.
QByteArray devZip(const QList<std::pair<QString, QByteArray>>& entries);

// Headings, nested numbered and bulleted lists, a table, a picture, an external link and a
// "javascript:" link.
QByteArray devStockNotesDocx();
// `paragraphs` numbered paragraphs under a heading every fifty.
QByteArray devLongDocx(int paragraphs);
// Three sheets: shared strings, dates, times and date-times, booleans, errors, long numbers.
QByteArray devStockCountXlsx();
// One sheet of dates in the 1904 date system.
QByteArray devMacExportXlsx();
// `rows` × `columns` cells of numbers and shared strings.
QByteArray devLedgerXlsx(int rows, int columns);
// One sheet of text cells, a list per row; empty texts leave their cell out.
QByteArray devTextRowsXlsx(const QString& sheetName, const QList<QStringList>& rows);
// A password-protected workbook: a compound file, not a ZIP.
QByteArray devLockedWorkbook();
