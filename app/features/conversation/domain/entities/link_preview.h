#pragma once

#include <QString>

#include <optional>

// The card shown for a link in a message or in the composer.
struct LinkPreview {
    QString url;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> imageUrl;
    std::optional<QString> siteName;

    // A title, description or picture with anything but white space; the address and
    // site name alone do not make a card.
    bool hasContent() const;

    bool operator==(const LinkPreview&) const = default;
};
