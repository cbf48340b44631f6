#include "features/ask/presentation/providers/ai_assistant_providers.h"

#include "core/logging/dev_log.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"

namespace ask {

const NotifierProvider<ValueNotifier<BehaviorSelection>>
    selectedBehaviorsProvider({.name = "selectedBehaviors"});
const NotifierProvider<ValueNotifier<QStringList>> selectedTonesProvider({.name = "selectedTones"});
const NotifierProvider<BotBehaviorSaveNotifier> botBehaviorSaveProvider({.name = "botBehaviorSave",
                                                                         .autoDispose = true});

QCoro::Task<void> BotBehaviorSaveNotifier::save(std::optional<QString> gender,
                                                std::optional<QString> name,
                                                std::optional<QString> profileId,
                                                std::optional<BotProfileType> profileType,
                                                std::optional<QStringList> tones,
                                                std::optional<QString> workingStyle) {
    const LifetimeToken alive = guard();
    setState(state().copyWith(true, std::nullopt, false));
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    QCoro::Task<Result<BotBehavior>> request =
        service->saveBotBehavior(BotBehaviorForm{.gender = std::move(gender),
                                                 .name = std::move(name),
                                                 .profileId = std::move(profileId),
                                                 .profileType = profileType,
                                                 .tones = std::move(tones),
                                                 .workingStyle = std::move(workingStyle)});
    const Result<BotBehavior> result = co_await request;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLog(QStringLiteral("Failed to save bot behavior: ") + failure->message,
               QString::fromLatin1(logName));
        setState(state().copyWith(false, failure->message));
        co_return;
    }
    ref().invalidate(botBehaviorResponseProvider);
    devLog(QStringLiteral("Bot behavior saved"), QString::fromLatin1(logName));
    setState(state().copyWith(false, std::nullopt, true));
}

} // namespace ask
