/*
 * Pairs one page of message drafts with its paging data, which alone decides whether another page
 * follows.
 */
#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/domain/entities/message_draft.h"

#include <QList>

struct PaginatedMessageDrafts {
    QList<MessageDraft> drafts;
    PageMeta meta;

    bool hasNext() const { return meta.hasNextPage(); }

    bool operator==(const PaginatedMessageDrafts&) const = default;
};
