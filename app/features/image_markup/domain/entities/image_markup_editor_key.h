#pragma once

#include <QHashFunctions>
#include <QString>

// Names one open markup editor ("chat_input" and the conversation's slug, say).
struct ImageMarkupEditorKey {
    QString scope;
    QString slug;

    bool operator==(const ImageMarkupEditorKey&) const = default;
};

inline size_t qHash(const ImageMarkupEditorKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.scope, key.slug);
}
