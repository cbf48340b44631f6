#pragma once

#include "features/deposit/presentation/pdf/deposit_receipt_pdf_builder.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The receipt being made, the last attempt's error (a key or a message) and whether it saved.
struct DepositReceiptDownloadState {
    std::optional<QString> downloadingId;
    std::optional<QString> error;
    bool saved = false;

    bool operator==(const DepositReceiptDownloadState&) const = default;
};

// One receipt at a time: fetches the request, builds its PDF when approved and hands it to
// the save dialog. Results that arrive after the provider is disposed are dropped.
class DepositReceiptDownloadNotifier : public Notifier<DepositReceiptDownloadState> {
public:
    static constexpr char logName[] = "DepositReceiptDownloadNotifier";
    static constexpr char failedKey[] = "receipt_download_failed";

    // Does nothing while another receipt is being made.
    QCoro::Task<void> download(DepositReceiptTexts texts, QString requestId);

protected:
    DepositReceiptDownloadState build(Ref&) override { return {}; }

private:
    void fail(const QString& message);
};
