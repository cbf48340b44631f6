#pragma once

#include "features/ai_api/presentation/api_disconnect_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

// Disconnecting the company's key or the member's own key. Each opening of the sheet starts
// fresh; a disconnect still running when the sheet goes keeps its notifier until the
// request and the reload after it have ended.
class ApiDisconnectNotifier : public Notifier<ApiDisconnectState> {
public:
    explicit ApiDisconnectNotifier(bool individual = false) : individual_(individual) {}

    QCoro::Task<bool> disconnect(QString id);
    void clearError();

protected:
    ApiDisconnectState build(Ref& ref) override;

private:
    bool individual_;
};

class ApiIndividualDisconnectNotifier : public ApiDisconnectNotifier {
public:
    ApiIndividualDisconnectNotifier() : ApiDisconnectNotifier(true) {}
};
