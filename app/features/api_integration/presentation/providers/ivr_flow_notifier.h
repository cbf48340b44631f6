#pragma once

#include "features/api_integration/presentation/providers/ivr_flow_state.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// The call routing as edited: the first inbound number only. Edits change nothing until a
// value is loaded; save creates the number once and updates it afterwards.
class IvrFlowNotifier : public AsyncNotifier<IvrFlowState> {
public:
    void updateDidNumber(const QString& text);
    // None changes nothing.
    void updateGreeting(const std::optional<QString>& name);
    // A new blank route at the top.
    void addRoute();
    void removeRoute(int id);
    void updateRouteKey(int id, const QString& text);
    // None clears the announcement.
    void updateRouteAudio(int id, const std::optional<QString>& name);
    void updateRouteMembers(int id, const QStringList& userIds);
    // Routes announcing `name` lose their announcement; the greeting stays.
    void clearAudio(const QString& name);
    void clearMessages();
    QCoro::Task<bool> save();

protected:
    QCoro::Task<IvrFlowState> build(Ref& ref) override;

private:
    const IvrFlowState* loaded() const;
    void edit(IvrFlowState next);
    void editRoute(int id, const std::function<IvrRoute(const IvrRoute&)>& change);

    int nextRouteId_ = 0;
};
