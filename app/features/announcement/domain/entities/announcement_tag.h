#pragma once

#include "core/types/page_meta.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One of the signed-in member's announcement tags.
struct AnnouncementTag {
    QString id;
    QString name;
    QDateTime createdAt;

    bool operator==(const AnnouncementTag&) const = default;
};

// A page of tags in the reply's order.
struct PaginatedAnnouncementTags {
    QList<AnnouncementTag> tags;
    PageMeta meta;

    bool operator==(const PaginatedAnnouncementTags&) const = default;
};
