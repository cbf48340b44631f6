#pragma once

#include "features/company/domain/company.h"

#include <QCoroTask>
#include <QWidget>

class ProviderContainer;

// The sheet listing the user's companies: switch, cancel a pending registration, log out.
// A side sheet on desktop sizes, a bottom sheet otherwise.
class CompanySwitcherDialog {
public:
    // Completes when the sheet is closed.
    static QCoro::Task<void> show(ProviderContainer& container, QWidget* context);
};

// Switches to `company` behind a progress dialog that cannot be dismissed. A failure closes
// the dialog and shows its message as an error toast; a success leaves the rest to the
// session reset it schedules. Does nothing for the current company.
QCoro::Task<void> switchCompanyWithFeedback(Company company, QWidget* context,
                                            ProviderContainer& container);
