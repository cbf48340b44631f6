#pragma once

#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ask/domain/entities/ask_scan_type.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace ask {

// The assistant's choices per option category (gender, working style, …), kept for the
// session so a choice not yet saved is still there when the behaviour sheet reopens.
using BehaviorSelection = QHash<QString, std::optional<QString>>;
extern const NotifierProvider<ValueNotifier<BehaviorSelection>> selectedBehaviorsProvider;
// The chosen tones, kept for the session; the sheet holds at most one.
extern const NotifierProvider<ValueNotifier<QStringList>> selectedTonesProvider;

struct BotBehaviorSaveState {
    bool isSaving = false;
    std::optional<QString> error;
    bool isSaved = false;

    // The saving flag always changes; the error becomes the given one (none clears it);
    // `isSaved` keeps its value unless given.
    BotBehaviorSaveState copyWith(bool saving, std::optional<QString> nextError = std::nullopt,
                                  std::optional<bool> saved = std::nullopt) const {
        return {saving, std::move(nextError), saved.value_or(isSaved)};
    }
    bool operator==(const BotBehaviorSaveState&) const = default;
};

// Saves the assistant's behaviour; every view of it reloads after a success.
class BotBehaviorSaveNotifier : public Notifier<BotBehaviorSaveState> {
public:
    static constexpr char logName[] = "BotBehaviorSaveNotifier";

    QCoro::Task<void> save(std::optional<QString> gender, std::optional<QString> name,
                           std::optional<QString> profileId,
                           std::optional<BotProfileType> profileType,
                           std::optional<QStringList> tones, std::optional<QString> workingStyle);

protected:
    BotBehaviorSaveState build(Ref&) override { return {}; }
};

// Dropped with the sheet that watches it.
extern const NotifierProvider<BotBehaviorSaveNotifier> botBehaviorSaveProvider;


class AskScanTypeRemoteDataSource;
class AskScanTypeRepository;
class GetAskScanTypesUseCase;

// Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<AskScanTypeRemoteDataSource>>
    askScanTypeRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<AskScanTypeRepository>> askScanTypeRepositoryProvider;
extern const Provider<std::shared_ptr<GetAskScanTypesUseCase>> getAskScanTypesUseCaseProvider;

// The scan areas the server offers, fetched while a picker shows them. A failure is logged
// and gives no areas, so this never ends in an error and questions go over all areas.
class AskScanTypesNotifier : public AsyncNotifier<QList<AskScanType>> {
public:
    static constexpr char logName[] = "askScanTypesProvider";

protected:
    QCoro::Task<QList<AskScanType>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<AskScanTypesNotifier> askScanTypesProvider;

} // namespace ask
