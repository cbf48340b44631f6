/*
 * Fills the provider by awaiting the checker's load; an exception from it passes through.
 */
#include "utils/spell/spell_checker_provider.h"

QCoro::Task<std::shared_ptr<const SpellChecker>> SpellCheckerNotifier::build(Ref&) {
    co_return co_await SpellChecker::load();
}

const AsyncNotifierProvider<SpellCheckerNotifier> spellCheckerProvider({.name = "spellChecker"});
