/*
 * Decides whether a recording can be played, checking its own fields before its address is parsed.
 */
#include "features/call/domain/entities/call_detail.h"

#include <QUrl>

bool CallRecordingFile::isPlayable() const {
    if (!isStored || id.isEmpty() || fileUrl.isEmpty()) {
        return false;
    }
    const QUrl url(fileUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare path such as /rec/1.wav has neither scheme nor host, so it fails here.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
