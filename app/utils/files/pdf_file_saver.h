#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// What became of a PDF handed to the save dialog. A dismissed dialog is the user's choice,
// a failed write is an error the caller reports.
enum class PdfSaveOutcome { saved, dismissed, failed };

// Lets the user choose where a generated PDF goes, through the save dialog.
class PdfFileSaver {
public:
    // Saved when the PDF was written where the user chose; failed (logged) when that place
    // could not be written.
    static QCoro::Task<PdfSaveOutcome> save(QByteArray bytes, QString dialogTitle,
                                            QString fileName);
};
