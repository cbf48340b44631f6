#pragma once

#include "common_widget/rich_text/rich_text_embeds.h"

#include <QList>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

class ImageCache;
class QObject;
class QWidget;

// Places a chip inline in a line of text: vertically centred on the line and
// kept at its own size whatever the text scale (the chip's 13-unit text stays).
// Takes ownership of the chip.
InlineEmbedSpan mentionChipSpan(QWidget* chip);

// How a chip's span hears that its member's avatar picture arrived, so the line is drawn
// again: empty without a cache or a profile picture.
std::function<void(QObject* context, std::function<void()> repaint)>
watchAvatarPicture(const std::shared_ptr<ImageCache>& cache, const std::optional<QString>& profile);

// The embed builders of the mention chips, in registration order: member
// mentions (the chip sits on the line like an inline image, bottom-aligned,
// and follows the text scale) and keyword mentions (through mentionChipSpan).
// `currentUserId` marks mentions of the signed-in user; editors give none.
QList<EmbedBuilder> mentionEmbedBuilders(std::shared_ptr<ImageCache> cache,
                                         std::optional<QString> currentUserId = std::nullopt);
