#pragma once

#include "features/translate/domain/entities/text_translation.h"

#include <optional>

// How one key's translation shows.
struct TextTranslationView {
    // The stored translation, only when it was made from the same source text.
    std::optional<TextTranslation> translation;
    // The source text shows instead of the translation.
    bool showingOriginal = false;
    // A translation of the key is being fetched.
    bool pending = false;

    friend bool operator==(const TextTranslationView&, const TextTranslationView&) = default;
};
