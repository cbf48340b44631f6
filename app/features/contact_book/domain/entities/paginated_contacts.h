#pragma once

#include "core/types/page_meta.h"
#include "features/contact_book/domain/entities/contact.h"

#include <QList>

// One page of a contact list, rows in server order.
struct PaginatedContacts {
    QList<Contact> data;
    PageMeta meta;

    bool hasNext() const { return meta.hasNextPage(); }

    bool operator==(const PaginatedContacts&) const = default;
};
