/*
 * Merges new upload sources into a copy of the current map and publishes it with one setState, so
 * a whole page of rows makes one change.
 */
#include "features/signature/presentation/providers/signature_upload_cache.h"

void SignatureUploadCache::put(const QString& uploadId, const QString& source) {
    putAll(QHash<QString, QString>{{uploadId, source}});
}

void SignatureUploadCache::putAll(const QHash<QString, QString>& entries) {
    if (entries.isEmpty()) {
        return;
    }
    QHash<QString, QString> next = state();
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        next.insert(entry.key(), entry.value());
    }
    setState(std::move(next));
}
