#pragma once

#include "features/conversation/presentation/providers/composer_key.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QList>
#include <QString>

// The spelling popup of one composer: the misspelled word's range (end exclusive) and
// the checker's suggestions for it.
struct SpellSuggestionState {
    bool visible = false;
    int wordStart = 0;
    int wordEnd = 0;
    QList<QString> suggestions;
    int selectedIndex = 0;

    bool operator==(const SpellSuggestionState&) const = default;
};

class SpellSuggestionNotifier : public Notifier<SpellSuggestionState> {
public:
    explicit SpellSuggestionNotifier(const ComposerKey&) {}

    // Opens with the suggestions for the word; closes instead while the word list is not
    // loaded or when there is nothing to suggest.
    void openFor(int start, int end, const QString& word);
    void close();

protected:
    SpellSuggestionState build(Ref&) override { return {}; }
};

extern const NotifierProviderFamily<SpellSuggestionNotifier, ComposerKey>
    spellSuggestionNotifierProvider;
