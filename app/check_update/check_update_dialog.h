#pragma once

#include "check_update/update_launch_notifier.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "update_state.h"

#include <QCoroTask>

class ProviderContainer;

// Offers the download of a newer version. A forced update has no cancel button.
class CheckUpdateDialog : public CommonInfoDialog {
    Q_OBJECT
public:
    CheckUpdateDialog(ProviderContainer& container, UpdateState state, QWidget* parent = nullptr);

    const UpdateState& state() const { return state_; }
    UpdateLaunchStatus status() const { return status_; }

private:
    void confirm();
    void refresh();

    ProviderContainer& container_;
    UpdateState state_;
    UpdateLaunchStatus status_ = UpdateLaunchStatus::idle;
};

// Shows the dialog on `context`'s navigator; a click beside it does not dismiss it.
// Completes when the dialog closes.
QCoro::Task<void> showCheckUpdateDialog(QWidget* context, ProviderContainer& container,
                                        UpdateState state);
