#pragma once

#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ask/domain/entities/ask_scan_type.h"
#include "features/ask/presentation/providers/ask_scan_types_notifier.h"
#include "features/ask/presentation/providers/bot_behavior_save_notifier.h"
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

extern const AsyncNotifierProvider<AskScanTypesNotifier> askScanTypesProvider;

} // namespace ask
