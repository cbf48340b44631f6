#pragma once

#include <QString>

#include <optional>

// How one message's translation shows.
struct TextTranslationView {
    // The stored translation, only when it was made from the same source text.
    std::optional<QString> translation;
    // The message shows its untranslated text.
    bool showingOriginal = false;
    // A translation of the message is being fetched.
    bool pending = false;

    friend bool operator==(const TextTranslationView&, const TextTranslationView&) = default;
};
