/*
 * Decides whether a link has enough to show as a card.
 */
#include "features/conversation/domain/entities/link_preview.h"

namespace {

// An absent text and "  " both count as missing.
bool hasText(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

} // namespace

bool LinkPreview::hasContent() const {
    return hasText(title) || hasText(description) || hasText(imageUrl);
}
