/*
 * Wraps one child widget without margins and turns the outcomes waiting in the download state into
 * toasts. setContainer subscribes to that state, onOutcomes takes each non-empty batch,
 * acknowledges it with the queue and passes its outcomes on one by one, and present picks the
 * toast. The subscription object ties the listener to the container currently followed.
 */
#include "features/attachment/presentation/widgets/download_outcome_host.h"

#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/attachment_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/files/save_file_util.h"

#include <QVBoxLayout>

DownloadOutcomeHost::DownloadOutcomeHost(ProviderContainer* container, QWidget* child,
                                         QWidget* parent)
    : QWidget(parent), child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) {
        layout->addWidget(child_);
    }
    setContainer(container);
}

void DownloadOutcomeHost::setContainer(ProviderContainer* container) {
    // The listener is registered against this object, so the old one goes before another container
    // is taken. On the first call the pointer is still null and the delete does nothing.
    delete subscription_;
    subscription_ = nullptr;
    container_ = container;
    if (!container_) {
        return;
    }
    subscription_ = new QObject(this);
    container_->listen(
        attachmentDownloadStateProvider, subscription_,
        [this](const AttachmentDownloadQueueState& state) { onOutcomes(state); },
        // Outcomes published while no host listened (a new session's
        // container) are shown as soon as one does.
        true);
}

void DownloadOutcomeHost::onOutcomes(const AttachmentDownloadQueueState& state) {
    if (state.pendingOutcomes.isEmpty()) {
        return;
    }
    // A copy, because acknowledging may change the state behind the reference while the outcomes
    // are still to be shown.
    const QList<AttachmentDownloadOutcome> outcomes = state.pendingOutcomes;
    container_->read(attachmentDownloadQueueProvider)->acknowledgeOutcomes(outcomes);
    // Two passes keep the order within each group: failure A, success B, failure C are shown as B,
    // A, C.
    for (bool successes : {true, false}) {
        for (const AttachmentDownloadOutcome& outcome : outcomes) {
            if (outcome.isSuccess() == successes) {
                present(outcome);
            }
        }
    }
}

void DownloadOutcomeHost::present(const AttachmentDownloadOutcome& outcome) {
    const AppLocalizations* texts = AppLocalizations::of(this);
    if (!texts) {
        return;
    }
    // The first match wins, so a download error hides a save failure, and the in-app notice is
    // left for an outcome with neither error nor public copy.
    if (outcome.downloadError) {
        showAttachmentDownloadFailureToast(this, *outcome.downloadError);
    } else if (outcome.saveFailure) {
        AppToast::show(SaveFileUtil::failureMessage(*texts, *outcome.saveFailure),
                       AppToast::Options{.isError = true});
    } else if (outcome.publishedPublicly) {
        AppToast::show(texts->file_saved_successfully(), AppToast::Options{.isSuccess = true});
    } else {
        AppToast::show(texts->attachmentTexts().saved_in_app_notice());
    }
}
