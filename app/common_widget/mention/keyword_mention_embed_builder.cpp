/*
 * Turns a keyword embed's data text into a KeywordChip showing the parsed name, and supplies the
 * key the embed is registered under.
 */
#include "common_widget/mention/keyword_mention_embed_builder.h"

#include "common_widget/mention/keyword_chip.h"
#include "shared/delta/mention_embed.h"

QString KeywordMentionEmbedBuilder::key() {
    return QString::fromLatin1(KeywordMentionEmbed::kType);
}

KeywordChip* KeywordMentionEmbedBuilder::build(const QString& data, QWidget* parent) const {
    return new KeywordChip(MentionEmbed::parsePayload(data).name, parent);
}
