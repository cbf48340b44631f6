#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct AiBehaviorDeleteState {
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const AiBehaviorDeleteState&) const = default;
};

// Deletes one behaviour and drops it from the active list. A deletion still running when
// its sheet goes keeps the notifier until it has ended, so the list is still patched.
class AiBehaviorDeleteNotifier : public Notifier<AiBehaviorDeleteState> {
public:
    QCoro::Task<bool> deleteBehavior(QString id);
    void clearError();

protected:
    AiBehaviorDeleteState build(Ref&) override { return {}; }
};
