#include "common_widget/delta_content/delta_cache_key.h"

#include <QHashFunctions>

bool DeltaCacheKey::operator==(const DeltaCacheKey& other) const {
    // Cheap fields first: most misses differ in content, look or decision.
    return maxLines == other.maxLines && overflow == other.overflow && leading == other.leading &&
           chipsInPreview == other.chipsInPreview && brightness == other.brightness &&
           selectable == other.selectable && chipVerticalPadding == other.chipVerticalPadding &&
           textScale == other.textScale && content == other.content && prefix == other.prefix &&
           userId == other.userId && style == other.style &&
           mentionProfiles == other.mentionProfiles;
}

namespace {

// The properties of a style that equal styles share; a hash need not cover all.
size_t styleHash(const QTextCharFormat& style, size_t seed) {
    const QFont font = style.font();
    return qHashMulti(seed, style.propertyCount(), font.family(), font.pixelSize(),
                      font.pointSizeF(), static_cast<int>(font.weight()), font.italic(),
                      style.foreground().color().rgba(), style.background().color().rgba());
}

} // namespace

size_t qHash(const DeltaCacheKey& key, size_t seed) {
    // A long content is hashed by its length and both ends: hashing all of it costs its
    // length at every lookup, and equality still compares it whole.
    constexpr qsizetype kHashedEnds = 2048;
    const QStringView content(key.content);
    seed = content.size() <= 2 * kHashedEnds
               ? qHash(content, seed)
               : qHashMulti(seed, content.size(), content.first(kHashedEnds),
                            content.last(kHashedEnds));
    seed = qHashMulti(
        seed, key.prefix.value_or(QString()), key.prefix.has_value(), key.maxLines.value_or(-1),
        static_cast<int>(key.overflow.value_or(DeltaOverflow::ellipsis)), key.overflow.has_value(),
        key.leading ? key.leading->chars : -1, key.leading ? key.leading->lines : -1,
        key.chipsInPreview, key.chipVerticalPadding, static_cast<int>(key.brightness),
        key.userId.value_or(QString()), key.userId.has_value(), key.selectable, key.textScale);
    return styleHash(key.style, seed);
}
