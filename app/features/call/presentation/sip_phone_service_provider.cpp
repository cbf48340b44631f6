#include "features/call/presentation/sip_phone_service_provider.h"

#include "core/logging/dev_log.h"
#include "features/call/data/sip/sip_ua_phone.h"
#include "framework/state/ref.h"

#include "call_media_loader.h"

namespace {

QCoro::Task<void> stopSipPhone(std::shared_ptr<SipUaPhone> phone) {
    // The phone lives until its unregistration is answered.
    co_await phone->stop();
}

} // namespace

const Provider<std::shared_ptr<CallMediaEngine>> callMediaEngineProvider(
    [](Ref&) -> std::shared_ptr<CallMediaEngine> {
        // The development settings are read (and printed) now; GStreamer loads with the first
        // call's media.
        const CallMediaSettings settings = callMediaSettingsFromEnvironment(
            [](const QString& line) { devLog(line, QStringLiteral("CallMedia")); });
        return std::make_shared<LoadingCallMediaEngine>([settings] { return settings; });
    },
    {.name = "callMediaEngine"});

const Provider<std::shared_ptr<SipPhone>> sipPhoneServiceProvider(
    [](Ref& ref) -> std::shared_ptr<SipPhone> {
        auto phone =
            std::make_shared<SipUaPhone>(ref.timeSource(), ref.read(callMediaEngineProvider));
        ref.onDispose([phone] { stopSipPhone(phone); });
        return phone;
    },
    {.name = "sipPhoneService"});
