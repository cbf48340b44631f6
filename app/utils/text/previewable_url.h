#pragma once

#include <QString>

// The link a message's preview card shows: the first http(s) address in the text,
// without trailing punctuation, that points at a public host and at something
// that looks like a web page (not an API call, not a downloadable file). A null
// QString when none qualifies. Give it readable text (mention tokens already
// stripped) so that a member id is never taken for part of a link.
QString extractPreviewableUrl(const QString& text);
