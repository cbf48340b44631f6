/*
 * Builds the spans that place mention chips in rich text. mentionEmbedBuilders pairs each embed
 * key with a function that parses the embed's data, creates a chip without a parent and hands it
 * to the span as its owner. Member spans also carry a hook that reports a change of the avatar
 * picture, while keyword spans take their fixed size and centring from mentionChipSpan.
 */
#include "common_widget/mention/mention_chip_span.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/keyword_mention_embed_builder.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/mention/mention_embed_builder.h"
#include "shared/delta/mention_embed.h"
#include "utils/common/full_file_url.h"

// The chip must have no parent: the shared pointer deletes it, and a parent would delete it a
// second time.
InlineEmbedSpan mentionChipSpan(QWidget* chip) {
    InlineEmbedSpan span;
    span.widget = std::shared_ptr<QWidget>(chip);
    span.placement = InlineEmbedSpan::Placement::middle;
    span.scalesWithText = false;
    return span;
}

std::function<void(QObject* context, std::function<void()> repaint)>
watchAvatarPicture(const std::shared_ptr<ImageCache>& cache,
                   const std::optional<QString>& profile) {
    if (!cache || !profile || profile->isEmpty()) {
        return {};
    }
    // The fetch happens now, not when someone starts watching. The returned function holds the
    // entry, so the entry lives at least as long as that function.
    std::shared_ptr<ImageCacheEntry> entry = cache->fetch(resolveFullFileUrl(*profile));
    return [entry](QObject* context, std::function<void()> repaint) {
        // Tied to the context object, so the connection ends when that object is destroyed.
        QObject::connect(entry.get(), &ImageCacheEntry::changed, context, std::move(repaint));
    };
}

QList<EmbedBuilder> mentionEmbedBuilders(std::shared_ptr<ImageCache> cache,
                                         std::optional<QString> currentUserId) {
    const MentionEmbedBuilder member(std::move(currentUserId));
    // The lambdas hold their own copies of the member builder and the cache pointer, because they
    // are called after this function has returned.
    return {
        EmbedBuilder{MentionEmbedBuilder::key(),
                     [member, cache](const QString& data) {
                         InlineEmbedSpan span;
                         span.widget = std::shared_ptr<QWidget>(member.build(cache, data));
                         span.watchChanges =
                             watchAvatarPicture(cache, MentionEmbed::parsePayload(data).profile);
                         return span;
                     }},
        EmbedBuilder{KeywordMentionEmbedBuilder::key(),
                     [](const QString& data) {
                         return mentionChipSpan(KeywordMentionEmbedBuilder().build(data));
                     }},
    };
}
