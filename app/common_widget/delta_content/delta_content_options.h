#pragma once

#include "common_widget/delta_content/mention_profiles.h"

#include <QString>
#include <QTextCharFormat>

#include <optional>

// How a preview that needs more lines than it may show ends.
enum class DeltaOverflow { clip, ellipsis };

// The start of the content that a host showing only its top lays out: at most `chars`
// characters and `lines` line breaks.
struct DeltaLeading {
    int chars = 0;
    int lines = 0;
    bool operator==(const DeltaLeading&) const = default;
};

// What a host gives the read-only content renderer. Hosts that use none of
// the extras keep the defaults (no chips in previews, no chip padding,
// selectable on desktop sizes only).
struct DeltaContentOptions {
    // Plain text with mention tokens, or a delta (a JSON list of operations).
    QString content;
    // The message shown, only to learn whether its action menu is open.
    std::optional<QString> messageId;
    // Put in front of the content in previews only.
    std::optional<QString> prefix;
    // Present: a preview of at most this many lines, nothing clickable.
    std::optional<int> maxLines;
    // A preview's overflow; ellipsis when absent.
    std::optional<DeltaOverflow> overflow;
    // Present: only this start of the content is rendered (a clamped body), so a long text
    // costs what is shown.
    std::optional<DeltaLeading> leading;
    // The shaped glyphs stay with each laid-out line, so painting does not shape again. Off
    // for the pieces of a very long text: that memory would follow the text's length, and
    // only the few pieces on screen paint.
    bool keepShapes = true;
    // The base style of all text, over the control's font (empty: the font alone).
    QTextCharFormat style;
    // Pictures of mentioned members by id, for the chips.
    std::optional<MentionProfiles> mentionProfiles;
    // Previews draw mention chips instead of coloured names.
    bool chipsInPreview = false;
    // Room above and below every mention chip when greater than 0.
    double chipVerticalPadding = 0.0;
    // The text may become selectable (see DeltaContent).
    bool selectable = true;
    // Selectable on every screen size, not only on desktop.
    bool alwaysSelectable = false;
    // Rows of a list: when the control goes, its drawn content is kept in the session's
    // DeltaRenderingPool for the next control that shows the same (the row built again as
    // it scrolls back into view). Otherwise it is released with the control.
    bool reuseRendering = false;
};
