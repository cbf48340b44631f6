/*
 * Answers what the phone in use can do with screens and speakers, and lists the sources it can
 * share. Both capability answers are constants, yet they watch the phone service and so are
 * evaluated again when it changes.
 */
#include "features/call/presentation/call_media_providers.h"

#include "features/call/domain/repositories/sip_phone.h"
#include "features/call/presentation/sip_phone_service_provider.h"

#include <memory>

const Provider<bool> canShareScreenProvider(
    [](Ref& ref) {
        ref.watch(sipPhoneServiceProvider);
        return true;
    },
    {.name = "canShareScreen"});

const Provider<bool> canSwitchSpeakerProvider(
    [](Ref& ref) {
        ref.watch(sipPhoneServiceProvider);
        return false;
    },
    {.name = "canSwitchSpeaker"});

QCoro::Task<QList<ScreenSource>> ScreenSourcesNotifier::build(Ref& ref) {
    // The local shared pointer keeps the phone alive while the listing is awaited, even if the
    // service provider replaces it meanwhile.
    const std::shared_ptr<SipPhone> phone = ref.watch(sipPhoneServiceProvider);
    QCoro::Task<QList<ScreenSource>> listing = phone->screenSources();
    const QList<ScreenSource> sources = co_await listing;
    co_return sources;
}

const AsyncNotifierProvider<ScreenSourcesNotifier> screenSourcesProvider({.name = "screenSources",
                                                                          .autoDispose = true});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedScreenSourceProvider({.name = "selectedScreenSource", .autoDispose = true});
