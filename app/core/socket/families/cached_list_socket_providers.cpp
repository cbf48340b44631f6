#include "core/socket/families/cached_list_socket_providers.h"

#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/check_reply_reader.h"
#include "core/socket/families/core_memory_socket_port.h"
#include "core/socket/families/family_payload.h"
#include "framework/state/provider_container.h"

const CachedListFamilySpec& noteFamilySpec() {
    static const CachedListFamilySpec spec{
        FamilyLog::tagged(QStringLiteral("NoteSocket")),
        QStringLiteral("client-note-check"),
        QStringLiteral("Ignoring client-note-check echo (no gate fields)"),
        QStringLiteral("client-note-check result: "),
        QStringLiteral("Malformed note-check reply — ignored"),
        &noteSocketCheckResultProvider,
        &noteCheckPortProvider,
    };
    return spec;
}

const CachedListFamilySpec& meetingMinuteFamilySpec() {
    static const CachedListFamilySpec spec{
        FamilyLog::tagged(QStringLiteral("MeetingMinuteSocket")),
        QStringLiteral("client-meeting-minute-check"),
        QStringLiteral("Ignoring client-meeting-minute-check echo (no gate fields)"),
        QStringLiteral("client-meeting-minute-check result: "),
        QStringLiteral("Malformed check reply — ignored"),
        &meetingMinuteSocketCheckResultProvider,
        &meetingMinuteCheckPortProvider,
    };
    return spec;
}

const CachedListFamilySpec& memberFamilySpec() {
    static const CachedListFamilySpec spec{
        FamilyLog::named(QStringLiteral("MemberSocket")),
        QStringLiteral("client-member-list-select-check"),
        QStringLiteral("Ignoring check echo (no gate fields)"),
        QStringLiteral("check result: "),
        QStringLiteral("Malformed check reply — ignored"),
        &memberSocketCheckResultProvider,
        &memberCheckPortProvider,
    };
    return spec;
}

const CachedListFamilySpec& coreMemoryFamilySpec() {
    static const CachedListFamilySpec spec{
        FamilyLog::tagged(QStringLiteral("CoreMemorySocket")),
        QStringLiteral("client-core-company-memory-check"),
        QStringLiteral("Ignoring check echo (no gate fields)"),
        QStringLiteral("client-core-company-memory-check result: "),
        QStringLiteral("Malformed check reply — ignored"),
        &coreMemorySocketCheckResultProvider,
        nullptr,
        true,
    };
    return spec;
}

CachedListSocketHandlers::CachedListSocketHandlers(ProviderContainer& container,
                                                   const CachedListFamilySpec& spec)
    : container_(container), spec_(spec) {
}

ReverbHandlerMap CachedListSocketHandlers::handlerMap() {
    const auto self = shared_from_this();
    using H = CachedListSocketHandlers;
    ReverbHandlerMap map;
    if (spec_.bindsNewCompanyMemory) {
        map.emplace_back(QStringLiteral("NewCompanyMemory"),
                         familyHandler(self, &H::onNewCompanyMemory));
    }
    map.emplace_back(spec_.replyEvent, familyHandler(self, &H::onCheckResult));
    return map;
}

void CachedListSocketHandlers::onCheckResult(const QJsonValue& payload) {
    const std::optional<QJsonObject> reply = unwrapDataObject(payload);
    if (!reply) {
        return;
    }
    if (!hasCheckGateFields(*reply)) {
        spec_.log(spec_.echoLine);
        return;
    }
    SocketCheckResult result;
    try {
        result = readCheckReply(*reply);
    } catch (const std::exception&) {
        spec_.log(spec_.malformedLine);
        return;
    }
    spec_.log(spec_.resultPrefix +
              QStringLiteral("needToSync=%1 reset=%2")
                  .arg(checkFlagText(result.needToSync), checkFlagText(result.reset)));
    container_.read(*spec_.results).post(std::move(result));
}

void CachedListSocketHandlers::onNewCompanyMemory(const QJsonValue&) {
    spec_.log(QStringLiteral("NewCompanyMemory received — refetching queue"));
    try {
        container_.read(coreMemorySocketPortProvider)->loadPendingForcedIfNeeded();
    } catch (const std::exception& error) {
        spec_.log(QStringLiteral("Error refetching forced queue: %1")
                      .arg(QString::fromUtf8(error.what())));
    }
}

void CachedListSocketHandlers::onReconnect() {
    if (spec_.recheckPort) {
        container_.read(*spec_.recheckPort)->recheck(container_);
    }
}

namespace {

UserChannelSocketFamily::Factory cachedListFamily(const CachedListFamilySpec& (*spec)()) {
    return userChannelFamily(spec().log, [spec](ProviderContainer& container) {
        auto handlers = std::make_shared<CachedListSocketHandlers>(container, spec());
        std::function<void()> onReconnect;
        if (spec().recheckPort) {
            onReconnect = [handlers] { handlers->onReconnect(); };
        }
        return SocketFamilyBinding{{}, handlers->handlerMap(), std::move(onReconnect)};
    });
}

} // namespace

const UserChannelSocketFamily noteSocketProvider(cachedListFamily(&noteFamilySpec),
                                                 {.name = "noteSocket"});
const UserChannelSocketFamily
    meetingMinuteSocketProvider(cachedListFamily(&meetingMinuteFamilySpec),
                                {.name = "meetingMinuteSocket"});
const UserChannelSocketFamily memberSocketProvider(cachedListFamily(&memberFamilySpec),
                                                   {.name = "memberSocket"});
const UserChannelSocketFamily coreMemorySocketProvider(cachedListFamily(&coreMemoryFamilySpec),
                                                       {.name = "coreMemorySocket"});
