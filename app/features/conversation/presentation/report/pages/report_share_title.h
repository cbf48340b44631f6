#pragma once

#include <QString>

// The title a report gets when it is shared as company information: its readable text up to
// the first line break, cut to 80 characters plus "..." when longer. Characters are counted
// as grapheme clusters, so a cut never splits an emoji or a mark from its base; a Myanmar
// syllable of several clusters can still be cut between them.
QString reportShareTitle(const QString& readableText);
