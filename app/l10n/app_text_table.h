#pragma once

// Building blocks of the text tables (app_texts_*.cpp, api_error_texts_*.cpp):
// a table is a constexpr array of {key, UTF-8 text} lines, checked at compile
// time to hold every key exactly once.

#include <array>
#include <cstddef>
#include <string_view>

namespace l10n_detail {

template <class Key> struct TextEntry {
    Key key;
    const char* text;
};

// A key's name as a template argument, so a failed check names the key.
struct KeyName {
    char chars[96]{};
    constexpr explicit KeyName(std::string_view name) {
        for (std::size_t i = 0; i < name.size() && i + 1 < sizeof(chars); ++i) {
            chars[i] = name[i];
        }
    }
    constexpr bool empty() const { return chars[0] == '\0'; }
};

// The first key that the table misses or holds more than once, or an empty name.
template <class Key, std::size_t KeyCount, std::size_t N>
constexpr KeyName firstUncoveredKey(const TextEntry<Key> (&table)[N],
                                    const std::array<std::string_view, KeyCount>& names) {
    std::array<int, KeyCount> seen{};
    for (const TextEntry<Key>& entry : table) {
        ++seen[static_cast<std::size_t>(entry.key)];
    }
    for (std::size_t i = 0; i < KeyCount; ++i) {
        if (seen[i] != 1) {
            return KeyName(names[i]);
        }
    }
    return KeyName(std::string_view{});
}

// Instantiated with the result above; the compiler prints the offending key.
template <KeyName Uncovered> struct EveryKeyExactlyOnce {
    static_assert(Uncovered.empty(), "this key is missing from the text table or listed twice");
    static constexpr bool value = true;
};

// Orders the table by key: result[i] is the text of key i.
template <std::size_t KeyCount, class Key, std::size_t N>
constexpr std::array<const char*, KeyCount> textsByKey(const TextEntry<Key> (&table)[N]) {
    std::array<const char*, KeyCount> texts{};
    for (const TextEntry<Key>& entry : table) {
        texts[static_cast<std::size_t>(entry.key)] = entry.text;
    }
    return texts;
}

} // namespace l10n_detail
