#pragma once

#include "core/types/page_meta.h"
#include "features/notes/domain/entities/note.h"

#include <QList>

// One page of notes in the server's order.
struct NotePage {
    QList<Note> data;
    PageMeta meta;

    // The explicit has-more flag when the server gave one, else current page < last page.
    bool hasNext() const { return meta.hasNextPage(); }
};
