#pragma once

#include "common_widget/delta_content/delta_content_options.h"
#include "shared/theme/app_color_scheme.h"

#include <QString>
#include <QTextCharFormat>

#include <optional>

// Everything that changes what the content renderer draws. A rebuild whose key
// equals the last one reuses the drawn content as it is.
struct DeltaCacheKey {
    QString content;
    std::optional<QString> prefix;
    std::optional<int> maxLines;
    std::optional<DeltaOverflow> overflow;
    std::optional<DeltaLeading> leading;
    QTextCharFormat style;
    bool chipsInPreview = false;
    double chipVerticalPadding = 0.0;
    std::optional<MentionProfiles> mentionProfiles;
    AppBrightness brightness = AppBrightness::light;
    std::optional<QString> userId;
    // The selectable decision, not the option.
    bool selectable = false;
    double textScale = 1.0;

    // Every field compared; the profiles as maps (same ids, equal pictures).
    bool operator==(const DeltaCacheKey& other) const;
};

// Combines every field except the mention profiles, which equality compares
// entry by entry whatever their order.
size_t qHash(const DeltaCacheKey& key, size_t seed = 0);
