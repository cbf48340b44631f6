#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "utils/spell/spell_checker.h"

#include <memory>

// Loads the shipped word list once per provider container.
class SpellCheckerNotifier : public AsyncNotifier<std::shared_ptr<const SpellChecker>> {
protected:
    QCoro::Task<std::shared_ptr<const SpellChecker>> build(Ref& ref) override;
};

// The composer's spell checker; kept for the life of the container. Callers
// read its current value and check nothing while it loads or after it failed.
extern const AsyncNotifierProvider<SpellCheckerNotifier> spellCheckerProvider;
