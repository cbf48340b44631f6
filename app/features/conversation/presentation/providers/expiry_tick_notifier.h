#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QDateTime>

// The current time, once a second, for countdowns; keeps ticking for the session once read.
class ExpiryTickNotifier : public Notifier<QDateTime> {
protected:
    QDateTime build(Ref& ref) override;
};

extern const NotifierProvider<ExpiryTickNotifier> expiryTickProvider;
