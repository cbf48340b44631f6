/*
 * Parses a member mention's data text and builds its chip, deciding whether the mention is of the
 * signed-in user.
 */
#include "common_widget/mention/mention_embed_builder.h"

#include "common_widget/mention/mention_chip.h"
#include "shared/delta/mention_embed.h"

QString MentionEmbedBuilder::key() {
    return QString::fromLatin1(MentionEmbed::kType);
}

MentionChip* MentionEmbedBuilder::build(std::shared_ptr<ImageCache> cache, const QString& data,
                                        QWidget* parent) const {
    const MentionPayload payload = MentionEmbed::parsePayload(data);
    // An empty user id counts as no user, so it can't match a mention whose own id is empty.
    const bool isMe = currentUserId_ && !currentUserId_->isEmpty() && *currentUserId_ == payload.id;
    return new MentionChip(std::move(cache), payload.name, payload.profile, isMe, parent);
}
