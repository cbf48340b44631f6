#pragma once

#include "core/types/page_meta.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"

#include <QList>

// One page of the list endpoint.
struct MeetingMinutePage {
    QList<MeetingMinute> minutes;
    PageMeta meta;

    // The reply's explicit next-page flag when it gave one, else current < last page.
    bool hasNext() const { return meta.hasNextPage(); }

    bool operator==(const MeetingMinutePage&) const = default;
};
