/*
 * Builds one page that shows mention and keyword chips, first made directly and then made from
 * stored text. For the second part a line with mention tokens is converted to a list of insert
 * operations, and each operation becomes a label or a chip in one row. The raw line stands above
 * the drawn one for comparison, and the last label shows the JSON of a single embed operation.
 */
#include "gallery_section.h"

#include "common_widget/images/memory_image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/keyword_mention_embed_builder.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/mention/mention_embed_builder.h"
#include "shared/delta/mention_embed.h"
#include "utils/common/json_text.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The row has no parent yet; the caller adds it to a layout, which then owns it.
QHBoxLayout* chipRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    return row;
}

// One stored line, converted to embeds and drawn as the editor would: text runs
// and chips on one line.
QWidget* tokenLine(const std::shared_ptr<ImageCache>& cache, const QString& stored,
                   const QString& currentUserId) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stored line goes in as a single insert operation. In the result a text run has a string
    // as its insert, an embed has an object, and the loop keeps their order.
    const QJsonArray ops = mentionTokensToEmbeds(QJsonArray{QJsonObject{{"insert", stored}}});
    for (const QJsonValue& op : ops) {
        const QJsonValue insert = op.toObject().value(QStringLiteral("insert"));
        if (insert.isString()) {
            layout->addWidget(new QLabel(insert.toString()));
            continue;
        }
        // Gives an empty result for an object that is no embed. Such an object, or an embed of
        // another type, adds nothing to the line.
        const auto embed = CustomBlockEmbed::fromEmbedObject(insert.toObject());
        if (embed && embed->type() == MentionEmbedBuilder::key()) {
            layout->addWidget(MentionEmbedBuilder(currentUserId).build(cache, embed->data()));
        } else if (embed && embed->type() == KeywordMentionEmbedBuilder::key()) {
            layout->addWidget(KeywordMentionEmbedBuilder().build(embed->data()));
        }
    }
    layout->addStretch();
    return line;
}

QWidget* mentionPage() {
    // One cache for all member chips of the page, including those made in tokenLine(); keyword
    // chips take none.
    auto cache = std::make_shared<MemoryImageCache>();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(10);

    column->addWidget(galleryCaption(QStringLiteral("MentionChip: another member, yourself, "
                                                    "Myanmar name, unreadable payload")));
    auto* members = chipRow();
    members->addWidget(new MentionChip(cache, QStringLiteral("Ann Lee"), std::nullopt, false));
    members->addWidget(new MentionChip(cache, QStringLiteral("Me"), std::nullopt, true));
    members->addWidget(new MentionChip(cache, QStringLiteral("မောင်မောင်"), std::nullopt, false));
    // Goes through the builder, not the chip, to reach its handling of a bad payload: the JSON
    // parses, but the id is a number and there is no name.
    members->addWidget(MentionEmbedBuilder().build(cache, QStringLiteral("{\"id\":42}")));
    members->addStretch();
    column->addLayout(members);

    column->addWidget(galleryCaption(QStringLiteral("KeywordChip")));
    auto* keywords = chipRow();
    keywords->addWidget(new KeywordChip(QStringLiteral("Leave policy")));
    keywords->addWidget(new KeywordChip(QStringLiteral("ခွင့်")));
    keywords->addStretch();
    column->addLayout(keywords);

    // Holds both token forms, @[name](id) for members and #[name](id) for keywords. Id 1 is passed
    // as the current user below, so the second mention is the viewer's own.
    const QString stored =
        QStringLiteral("Hi @[Ann Lee](42) and @[Me](1), see #[Leave policy](k9).");
    column->addWidget(
        galleryCaption(QStringLiteral("Stored tokens, drawn with embeds (user 1 signed in)")));
    column->addWidget(new QLabel(stored));
    column->addWidget(tokenLine(cache, stored, QStringLiteral("1")));

    column->addWidget(galleryCaption(QStringLiteral("The embed operation of @[Ann Lee](42)")));
    auto* json = new QLabel(compactJsonText(
        MentionEmbed::fromMention(QStringLiteral("42"), QStringLiteral("Ann Lee"), std::nullopt)
            .toOperation()));
    // Lets the JSON be marked with the mouse and copied.
    json->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(json);
    column->addStretch();
    return page;
}

} // namespace

QList<GallerySection> mentionGallerySections() {
    return {
        {QStringLiteral("mention_chips"), QStringLiteral("Mention chips"), mentionPage},
    };
}
