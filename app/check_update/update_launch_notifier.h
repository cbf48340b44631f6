#pragma once

#include "update_state.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>

#include <memory>

enum class UpdateLaunchStatus { idle, launching, launched };

// Opens the download link of an available update, once at a time.
class UpdateLaunchNotifier : public Notifier<UpdateLaunchStatus> {
public:
    static constexpr char logName[] = "CheckUpdate";
    ~UpdateLaunchNotifier() override;

    // Does nothing unless idle; ends launched when the link opened, else idle again.
    QCoro::Task<void> start(UpdateState update);

protected:
    UpdateLaunchStatus build(Ref& ref) override;

private:
};

// Disposed when nothing watches it, so a closed dialog starts idle next time.
extern const NotifierProvider<UpdateLaunchNotifier> updateLaunchStatusProvider;
