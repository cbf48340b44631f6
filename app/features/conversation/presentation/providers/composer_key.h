#pragma once

#include <QHashFunctions>
#include <QString>

// One composer of one conversation: "chat_input" on the desktop, "chat_input_mobile" on
// the phone layout, with the conversation's slug.
struct ComposerKey {
    static constexpr char desktopScope[] = "chat_input";
    static constexpr char mobileScope[] = "chat_input_mobile";

    QString scope;
    QString slug;

    bool operator==(const ComposerKey&) const = default;
};

inline size_t qHash(const ComposerKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.scope, key.slug);
}
