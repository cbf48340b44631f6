#pragma once

#include <QString>

#include <optional>

// The fields a create or an update sends; a present empty text clears that field.
struct BotPayload {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> uploadId;
    std::optional<QString> webhookUrl;
    std::optional<QString> webhookSecret;

    bool operator==(const BotPayload&) const = default;
};
