#pragma once

#include <QString>

#include <stdexcept>

// A text that does not parse as an address.
class CacheUrlFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The key of a remote file in the caches: scheme, host, the port only when it is not the
// scheme's default, and the path; query, fragment and user information dropped (so one
// file serves every signed form of an address). Throws CacheUrlFormatError for a text
// that does not parse.
QString canonicalCacheUrl(const QString& url);

// The lower-case extension of the address's last path segment, dot included (".jpg"), or
// empty when it has none. Query and fragment never count.
QString extensionFromUrl(const QString& url);
