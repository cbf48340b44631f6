#pragma once

#include <QList>
#include <QString>

// What a run of message text links to.
enum class LinkKind { none, url, email, phone };

// One piece of a text: plain (`none`) or a detected link with its visible text.
struct LinkSegment {
    LinkKind kind = LinkKind::none;
    QString text;
    bool operator==(const LinkSegment&) const = default;
};

// Splits `text` into plain runs and the web links, e-mail addresses and phone
// numbers found in it, in order and covering the whole text. At each position
// a web link is tried before an e-mail address before a phone number. A text
// without links (also the empty text) is one `none` segment.
QList<LinkSegment> splitLinkSegments(const QString& text);
