#pragma once

#include "features/call/domain/entities/screen_source.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

#include <optional>

// Whether the phone in use can share a screen (this one can); kept for the container's life.
extern const Provider<bool> canShareScreenProvider;
// Whether the phone in use can switch the audio output to a speaker (this one cannot).
extern const Provider<bool> canSwitchSpeakerProvider;

// The screens and windows the phone can share; disposed when unwatched.
class ScreenSourcesNotifier : public AsyncNotifier<QList<ScreenSource>> {
protected:
    QCoro::Task<QList<ScreenSource>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<ScreenSourcesNotifier> screenSourcesProvider;

// The source chosen in the picker; none at first; disposed when unwatched.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedScreenSourceProvider;
