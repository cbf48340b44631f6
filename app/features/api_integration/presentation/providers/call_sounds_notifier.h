#pragma once

#include "features/api_integration/domain/entities/call_sound.h"
#include "framework/state/async_notifier.h"

#include <QList>

// The sounds uploaded to the PBX. add and remove mirror a change the caller already made on
// the server, and only into a loaded list.
class CallSoundsNotifier : public AsyncNotifier<QList<CallSound>> {
public:
    void add(const CallSound& sound);
    void remove(const QString& name);

protected:
    QCoro::Task<QList<CallSound>> build(Ref& ref) override;

private:
    bool isLoaded() const;
};
