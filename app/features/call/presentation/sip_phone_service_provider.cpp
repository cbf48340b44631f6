#include "features/call/presentation/sip_phone_service_provider.h"

#include "features/call/data/sip/sip_ua_phone.h"
#include "framework/state/ref.h"

namespace {

QCoro::Task<void> stopSipPhone(std::shared_ptr<SipUaPhone> phone) {
    // The phone lives until its unregistration is answered.
    co_await phone->stop();
}

} // namespace

const Provider<std::shared_ptr<CallMediaEngine>>
    callMediaEngineProvider([](Ref&) -> std::shared_ptr<CallMediaEngine> { return nullptr; },
                            {.name = "callMediaEngine"});

const Provider<std::shared_ptr<SipPhone>> sipPhoneServiceProvider(
    [](Ref& ref) -> std::shared_ptr<SipPhone> {
        auto phone =
            std::make_shared<SipUaPhone>(ref.timeSource(), ref.read(callMediaEngineProvider));
        ref.onDispose([phone] { stopSipPhone(phone); });
        return phone;
    },
    {.name = "sipPhoneService"});
