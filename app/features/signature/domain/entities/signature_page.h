#pragma once

#include "core/types/page_meta.h"
#include "features/signature/domain/entities/signature.h"

#include <QList>

// One fetched page of templates, in the server's order.
struct SignaturePage {
    QList<Signature> signatures;
    PageMeta meta;

    bool hasMore() const { return meta.hasNextPage(); }

    bool operator==(const SignaturePage&) const = default;
};
