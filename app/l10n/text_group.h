#pragma once

#include <QString>

// The labels of one area (l10n/texts/<area>_texts.h). The catalogue holds one
// object per area, built on its language's texts; screens reach it through the
// catalogue's accessor and read its members like the catalogue's own.
class TextGroup {
public:
    TextGroup(const TextGroup&) = delete;
    TextGroup& operator=(const TextGroup&) = delete;

protected:
    // `texts` holds one text per AppTextKey, in key order; it outlives the group.
    explicit TextGroup(const QString* texts) : texts_(texts) {}
    ~TextGroup() = default;

    const QString* texts_;
};
