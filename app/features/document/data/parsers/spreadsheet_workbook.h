#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One sheet as a dense grid of display texts: row i is the sheet's row i + 1 and column j
// its column j + 1 (A is 0); a missing cell is the empty text.
struct SpreadsheetSheet {
    QString name;
    // Each row holds exactly columnCount texts.
    QList<QStringList> rows;
    // One more than the highest column holding a text; 0 to 100.
    int columnCount = 0;
    // A row or a cell past the limits was dropped.
    bool truncated = false;

    bool operator==(const SpreadsheetSheet&) const = default;
};

// Plain values only: made on a worker thread and handed whole to the UI thread.
struct SpreadsheetWorkbook {
    // In the workbook's order; sheets that cannot be resolved are left out.
    QList<SpreadsheetSheet> sheets;
};
