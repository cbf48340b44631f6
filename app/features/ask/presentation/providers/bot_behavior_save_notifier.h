#pragma once

#include "features/ai_api/domain/entities/bot_behavior.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace ask {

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

} // namespace ask
