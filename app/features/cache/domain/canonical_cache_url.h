#pragma once

#include <QString>

#include <stdexcept>

// Raised by canonicalCacheUrl for a text that does not parse as a URL.
class CacheUrlFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The cache key of a file address: scheme, host, port (only when given and not the
// scheme's default) and path; query, fragment and user information are dropped, so a
// signed link and its re-signed copy share one key. Throws CacheUrlFormatError when the
// text does not parse.
QString canonicalCacheUrl(const QString& address);
