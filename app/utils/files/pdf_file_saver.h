#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// Lets the user choose where a generated PDF goes, through the save dialog.
class PdfFileSaver {
public:
    // True when the user chose a location and the PDF was written there;
    // false when the user cancelled or the write failed (logged).
    static QCoro::Task<bool> save(QByteArray bytes, QString dialogTitle, QString fileName);
};
