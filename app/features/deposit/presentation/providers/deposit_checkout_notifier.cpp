/*
 * Carries a top-up draft from the first input to the filed request. The edit methods replace the
 * state through copyWith; setSlipFile uploads the chosen image and stores the upload id, which
 * submitBankTransfer needs along with amount, bank and date. Both coroutines take a lifetime token
 * before they suspend and test it before touching the state again. A pasted slip's path is kept
 * outside the state, so its file can be deleted once it is no longer needed.
 */
#include "features/deposit/presentation/providers/deposit_checkout_notifier.h"

#include "core/logging/dev_log.h"
#include "features/deposit/domain/repositories/deposit_repository.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"

#include <QFile>

namespace {

void log(const QString& line) {
    devLogAs<DepositCheckoutNotifier>(line);
}

} // namespace

DepositCheckoutNotifier::~DepositCheckoutNotifier() {
    forgetPastedSlip();
}

DepositCheckoutState DepositCheckoutNotifier::build(Ref& ref) {
    ref.onDispose([this] { forgetPastedSlip(); });
    DepositCheckoutState initial;
    initial.transactionDate = ref.timeSource().now();
    return initial;
}

// May be called repeatedly: the path is emptied along with the removal, so the dispose hook and
// the destructor can both run it.
void DepositCheckoutNotifier::forgetPastedSlip() {
    if (!pastedSlip_.isEmpty()) {
        QFile::remove(pastedSlip_);
        pastedSlip_.clear();
    }
}

void DepositCheckoutNotifier::selectPreset(qint64 amount) {
    const bool same = state().selectedPreset == amount;
    // An empty inner optional means a change to nothing, while a field left out keeps its value.
    // Choosing 5000 while 5000 is selected thus leaves no preset.
    setState(state().copyWith({.selectedPreset = same ? std::optional<qint64>() : amount,
                               .customAmountText = QString()}));
}

void DepositCheckoutNotifier::editCustomAmount(const QString& text) {
    // Any edit drops the preset, even one that leaves the text empty.
    setState(
        state().copyWith({.selectedPreset = std::optional<qint64>(), .customAmountText = text}));
}

void DepositCheckoutNotifier::selectBank(const QString& id) {
    if (state().bankId != id) {
        setState(state().copyWith({.bankId = id}));
    }
}

void DepositCheckoutNotifier::seedFirstBankIfEmpty(const QStringList& ids) {
    if (!state().bankId && !ids.isEmpty()) {
        setState(state().copyWith({.bankId = ids.first()}));
    }
}

void DepositCheckoutNotifier::setTransferDate(const QDate& date) {
    setState(state().copyWith({.transferDate = date}));
}

QCoro::Task<void> DepositCheckoutNotifier::setSlipFile(QString path, bool pasted) {
    // Setting the same pasted path again must not delete the file that is about to be uploaded.
    if (pastedSlip_ != path) {
        forgetPastedSlip();
    }
    if (pasted) {
        pastedSlip_ = path;
    }
    // The old upload id goes at once, so canConfirm stays false until the new upload succeeds and
    // a filing cannot carry the previous slip's id.
    setState(state().copyWith({.slipFile = std::optional(path),
                               .slipUploadId = std::optional<QString>(),
                               .isUploadingSlip = true,
                               .slipError = std::optional<QString>()}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<TolvikUploadProbe> probe = ref().read(tolvikUploadProbeProvider);
    QCoro::Task<Result<UploadedFile>> uploading =
        probe->run(path, FileUploadType::subscriptionSlip);
    const Result<UploadedFile> result = co_await uploading;
    // The path ties a result to the draft: if B is chosen while A uploads, A's result finds B here
    // and is dropped. The token is tested first, because the state may be gone.
    if (!alive || state().slipFile != path) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        log(QStringLiteral("slip upload failed: ") + failure->message);
        // The slip stays chosen but has no upload id, so the draft cannot be confirmed until an
        // upload succeeds.
        setState(state().copyWith(
            {.isUploadingSlip = false, .slipError = std::optional(failure->message)}));
        co_return;
    }
    const QString id = result.success()->data.id;
    log(QStringLiteral("slip uploaded (id=%1)").arg(id));
    setState(state().copyWith({.slipUploadId = std::optional(id),
                               .isUploadingSlip = false,
                               .slipError = std::optional<QString>()}));
}

void DepositCheckoutNotifier::clearSlipFile() {
    forgetPastedSlip();
    // Emptying the path also makes a running upload's result be dropped, so the uploading flag has
    // to be reset here.
    setState(state().copyWith({.slipFile = std::optional<QString>(),
                               .slipUploadId = std::optional<QString>(),
                               .isUploadingSlip = false,
                               .slipError = std::optional<QString>()}));
}

void DepositCheckoutNotifier::setSlipError(const QString& key) {
    setState(state().copyWith({.slipError = std::optional(key)}));
}

QCoro::Task<void> DepositCheckoutNotifier::submitBankTransfer() {
    // A copy, so the retry files the same values even if the form is edited in between.
    const DepositCheckoutState draft = state();
    const std::optional<qint64> amount = draft.amount();
    // canConfirm is false while isSubmitting is set, so a second call during a filing ends here.
    if (!draft.canConfirm() || !amount || !draft.bankId || !draft.transferDate ||
        !draft.slipUploadId) {
        co_return;
    }
    setState(state().copyWith({.isSubmitting = true, .submitError = std::optional<QString>()}));
    const LifetimeToken alive = guard();
    // Repository and time source are fetched before the first suspension, while ref is still known
    // to be valid.
    const std::shared_ptr<DepositRepository> repository = ref().read(depositRepositoryProvider);
    TimeSource& time = ref().timeSource();
    const auto file = [&] {
        return repository->createBankTransferDeposit(*amount, *draft.bankId, *draft.slipUploadId,
                                                     *draft.transferDate);
    };
    QCoro::Task<Result<DepositRequest>> filing = file();
    Result<DepositRequest> result = co_await filing;
    if (alive && result.error() == QLatin1String(slipNotClaimable)) {
        // The upload server has not handed the slip over yet: one more try, a second later.
        log(QStringLiteral("slip not claimable yet — retrying once"));
        QCoro::Task<void> waiting = delay(time, retryDelayMs);
        co_await waiting;
        // The provider may be disposed during the delay; then nothing is filed again. A second
        // refusal, even the same one, is reported as a failure.
        if (alive) {
            QCoro::Task<Result<DepositRequest>> again = file();
            result = co_await again;
        }
    }
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        log(QStringLiteral("top-up failed: ") + failure->message);
        setState(state().copyWith(
            {.isSubmitting = false, .submitError = std::optional(failure->message)}));
        co_return;
    }
    const DepositRequest created = result.success()->data;
    log(QStringLiteral("top-up filed id=%1 amount=%2").arg(created.id).arg(*amount));
    forgetPastedSlip();
    // Without slip and upload id the filed draft cannot be confirmed again until a new slip is
    // uploaded; amount, bank and date stay.
    setState(state().copyWith({.slipFile = std::optional<QString>(),
                               .slipUploadId = std::optional<QString>(),
                               .isSubmitting = false,
                               .submitted = created}));
}

void DepositCheckoutNotifier::clearSubmitError() {
    setState(state().copyWith({.submitError = std::optional<QString>()}));
}
