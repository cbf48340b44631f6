#pragma once

#include "features/deposit/domain/entities/deposit_request.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class DepositTexts;

// The receipt's words in the app's language, copied so a build may outlive the screen that
// asked for it.
struct DepositReceiptTexts {
    QString title;
    QString company;
    QString bank;
    QString transferDate;
    QString transactionNo;
    QString requestDate;
    QString approvedDate;
    QString status;
    QString approved;
    QString totalAmount;
    QString ks;
    QString dialogTitle;

    static DepositReceiptTexts of(const DepositTexts& texts);
};

// One A4 page for an approved top-up: logo and title, the details box, the total and a
// gradient bar along the bottom edge. Myanmar runs are shaped pictures, the rest PDF text.
class DepositReceiptPdfBuilder {
public:
    static constexpr double pageWidth = 595.28;
    static constexpr double pageHeight = 841.89;
    static constexpr double margin = 32;
    static constexpr double logoSize = 44;
    static constexpr double barHeight = 6;
    static constexpr char logoAsset[] = "assets/svgs/my_velmora_icon.svg";

    // Throws when the fonts or the logo cannot be loaded or the page cannot be written.
    static QCoro::Task<QByteArray> build(QString companyName, DepositReceiptTexts texts,
                                         DepositRequest request);

    // "deposit_receipt_<invoice>.pdf". The invoice number comes from the server and is
    // offered to the save dialog, so only its last path component is kept, without control
    // characters or those file systems refuse; the request id (cleaned alike) stands in
    // when nothing is left.
    static QString fileName(const DepositRequest& request);
};
