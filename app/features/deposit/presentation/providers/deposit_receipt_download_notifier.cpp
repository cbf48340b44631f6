/*
 * Runs one receipt from request id to saved PDF and publishes each stage through the notifier's
 * state. download() marks itself busy, fetches the request afresh, builds the document and passes
 * the bytes to the saver. The lifetime token is checked after the awaits, before the state is
 * touched again. Every failure while the notifier is alive goes through fail(), which also frees
 * it for the next attempt.
 */
#include "features/deposit/presentation/providers/deposit_receipt_download_notifier.h"

#include "core/logging/dev_log.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/deposit/domain/repositories/deposit_repository.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"
#include "utils/files/pdf_file_saver.h"

#include <exception>

namespace {

void receiptLog(const QString& line) {
    devLogAs<DepositReceiptDownloadNotifier>(line);
}

} // namespace

// Clearing downloadingId is what lets a later download() start; without it the busy check would
// refuse every further call.
void DepositReceiptDownloadNotifier::fail(const QString& message) {
    receiptLog(QStringLiteral("receipt download failed: ") + message);
    setState({.downloadingId = std::nullopt, .error = message, .saved = false});
}

QCoro::Task<void> DepositReceiptDownloadNotifier::download(DepositReceiptTexts texts,
                                                           QString requestId) {
    if (state().downloadingId) {
        co_return;
    }
    // Set before the first suspension, so a second call made while the fetch is running already
    // finds the notifier busy. It also clears the previous error and saved flag.
    setState({.downloadingId = requestId, .error = std::nullopt, .saved = false});
    const LifetimeToken alive = guard();
    const std::shared_ptr<DepositRepository> repository = ref().read(depositRepositoryProvider);
    QCoro::Task<Result<DepositRequest>> fetching = repository->getRequest(requestId);
    const Result<DepositRequest> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        fail(failure->message);
        co_return;
    }
    const DepositRequest request = result.success()->data;
    // The status comes from the fresh fetch, so a request that is not approved yields no receipt,
    // whatever the caller displayed.
    if (request.status != DepositRequestStatus::approved) {
        fail(QString::fromLatin1(failedKey));
        co_return;
    }
    const std::optional<Company>& company = ref().read(currentCompanyNotifierProvider).company();
    // With no current company, or one without a name, the receipt is built with an empty company
    // name.
    const QString companyName = company ? company->name.value_or(QString()) : QString();
    PdfSaveOutcome outcome = PdfSaveOutcome::failed;
    bool threw = false;
    try {
        QCoro::Task<QByteArray> building =
            DepositReceiptPdfBuilder::build(companyName, texts, request);
        const QByteArray bytes = co_await building;
        if (!alive) {
            co_return;
        }
        QCoro::Task<PdfSaveOutcome> saving = PdfFileSaver::save(
            bytes, texts.dialogTitle, DepositReceiptPdfBuilder::fileName(request));
        outcome = co_await saving;
    } catch (const std::exception& error) {
        receiptLog(QStringLiteral("receipt failed for %1: %2")
                       .arg(requestId, QString::fromLocal8Bit(error.what())));
        threw = true;
    }
    // Needed after the try block too: both a finished save and a caught exception arrive here
    // after a suspension.
    if (!alive) {
        co_return;
    }
    if (threw || outcome == PdfSaveOutcome::failed) {
        fail(QString::fromLatin1(failedKey));
        co_return;
    }
    // An outcome that is neither failed nor saved ends quietly, with no error and saved left
    // false.
    setState({.downloadingId = std::nullopt,
              .error = std::nullopt,
              .saved = outcome == PdfSaveOutcome::saved});
    receiptLog(QStringLiteral("receipt ready for ") + requestId);
}
