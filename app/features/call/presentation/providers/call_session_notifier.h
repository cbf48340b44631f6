#pragma once

#include "features/call/domain/entities/call_session.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

#include <optional>

// The SIP account of the signed-in member for the current company: none without a current
// company, without a PBX, or when the server refused (logged). A change of company or of the
// PBX flag fetches fresh credentials.
class CallSessionNotifier : public AsyncNotifier<std::optional<CallSession>> {
protected:
    QCoro::Task<std::optional<CallSession>> build(Ref& ref) override;
};
