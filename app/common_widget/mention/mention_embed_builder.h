#pragma once

#include <QString>

#include <memory>
#include <optional>

class ImageCache;
class MentionChip;
class QWidget;

// Draws the "mention" custom embed as a MentionChip. The editors give no
// current user, so a mention of oneself looks like any other there; the
// read-only renderer gives the signed-in user's id.
class MentionEmbedBuilder {
public:
    explicit MentionEmbedBuilder(std::optional<QString> currentUserId = std::nullopt)
        : currentUserId_(std::move(currentUserId)) {}

    static QString key();

    // `data`: the embed's inner data text; an unreadable one gives an empty chip.
    MentionChip* build(std::shared_ptr<ImageCache> cache, const QString& data,
                       QWidget* parent = nullptr) const;

private:
    std::optional<QString> currentUserId_;
};
