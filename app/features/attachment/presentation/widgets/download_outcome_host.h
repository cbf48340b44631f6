#pragma once

#include "features/attachment/domain/entities/attachment_download_state.h"

#include <QWidget>

class ProviderContainer;

// Sits once around the whole application and turns every outcome of the user's own
// downloads into one toast, whatever screen is open: successes first, then failures.
// Outcomes are acknowledged before they are shown, so none is shown twice.
class DownloadOutcomeHost : public QWidget {
    Q_OBJECT
public:
    DownloadOutcomeHost(ProviderContainer* container, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Follows the session's container across resets.
    void setContainer(ProviderContainer* container);

private:
    void onOutcomes(const AttachmentDownloadQueueState& state);
    void present(const AttachmentDownloadOutcome& outcome);

    ProviderContainer* container_ = nullptr;
    QObject* subscription_ = nullptr;
    QWidget* child_;
};
