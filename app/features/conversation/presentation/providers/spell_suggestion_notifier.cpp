/*
 * Fills and clears a composer's spelling popup: the checker is read at the moment of the call, and
 * its answer replaces the whole state in one step.
 */
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"

#include "utils/spell/spell_checker_provider.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

void SpellSuggestionNotifier::openFor(int start, int end, const QString& word) {
    // Read without waiting: a checker still loading suggests nothing yet.
    const auto& checker = ref().read(spellCheckerProvider).state();
    const std::shared_ptr<const SpellChecker>* loaded = checker.valueOrNull();
    if (!loaded || !*loaded) {
        close();
        return;
    }
    QList<QString> suggestions = (*loaded)->suggestions(word);
    if (suggestions.isEmpty()) {
        close();
        return;
    }
    // The list is known to be non-empty here, so index 0 selects a real suggestion.
    setState(SpellSuggestionState{true, start, end, std::move(suggestions), 0});
}

void SpellSuggestionNotifier::close() {
    // Closing a closed popup publishes no new state.
    if (state().visible) {
        setState(SpellSuggestionState{});
    }
}

const NotifierProviderFamily<SpellSuggestionNotifier, ComposerKey>
    spellSuggestionNotifierProvider({.name = "spellSuggestion", .autoDispose = true});
