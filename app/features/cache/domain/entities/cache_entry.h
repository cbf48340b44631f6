#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// A cached file as a lookup returns it.
struct CacheEntry {
    QString path;
    QDateTime lastAccessed;
};

// A row as the pruning loops read it.
struct CacheEntryRecord {
    std::int64_t id = 0;
    QString key;
    QString path;
    std::int64_t sizeBytes = 0;
    QDateTime lastAccessed;
};
