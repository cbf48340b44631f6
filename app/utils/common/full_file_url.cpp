/*
 * Makes a stored path a full web address by putting the configured content host and a fixed folder
 * before it.
 */
#include "utils/common/full_file_url.h"

#include "shared/env.h"

QString resolveFullFileUrl(const QString& path) {
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) {
        return path;
    }
    const QString host = Env::contentHost();
    if (host.isEmpty()) {
        return QString();
    }
    return QStringLiteral("https://") + host + QStringLiteral("/tolvik-ai-chat/") + path;
}
