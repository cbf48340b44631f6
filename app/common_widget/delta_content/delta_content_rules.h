#pragma once

#include "common_widget/delta_content/mention_profiles.h"

#include <QJsonArray>
#include <QString>

#include <optional>

// The decisions of the read-only content renderer that do not draw anything.
namespace delta_content_rules {

// The id without its trailing full stops (ids shortened for display end in "...").
QString normalizeId(const QString& id);
// The picture of the mentioned member: the exact id's when it has one, else the
// first entry (in the caller's order) whose id begins with the normalised id.
std::optional<QString> profileFor(const std::optional<MentionProfiles>& profiles,
                                  const QString& mentionId);
// Whether a mention names the signed-in user; a shortened id counts when at
// least 8 characters are left of it and the user's id begins with them.
bool isSameId(const std::optional<QString>& mentionId, const std::optional<QString>& userId);
// True when an operation carries a line format ("header", "list", "code-block",
// "blockquote", "align", "indent"): only the full document draws those.
bool deltaHasBlockAttrs(const QJsonArray& ops);

} // namespace delta_content_rules
