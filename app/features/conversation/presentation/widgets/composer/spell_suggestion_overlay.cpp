#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"

SpellSuggestionOverlay::SpellSuggestionOverlay(QList<QString> suggestions, int highlightedIndex,
                                               OnSelected onSelected, QWidget* parent, TimeSource*)
    : QWidget(parent), suggestions_(std::move(suggestions)), highlightedIndex_(highlightedIndex),
      onSelected_(std::move(onSelected)) {
}

SpellSuggestionOverlay::~SpellSuggestionOverlay() = default;
