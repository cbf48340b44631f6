/*
 * Pairs a list of parsed drafts with the paging figures that belong to it.
 */
#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/data/models/message_draft_model.h"

#include <QList>

struct MessageDraftListResponse {
    QList<MessageDraftModel> drafts;
    PageMeta meta;
};
