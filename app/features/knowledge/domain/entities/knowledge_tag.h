#pragma once

#include "core/types/page_meta.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One of the member's own knowledge tags.
struct KnowledgeTag {
    QString id;
    QString name;
    QString creatorName;
    QDateTime createdAt;

    bool operator==(const KnowledgeTag&) const = default;
};

struct PaginatedKnowledgeTags {
    QList<KnowledgeTag> tags;
    PageMeta meta;

    bool operator==(const PaginatedKnowledgeTags&) const = default;
};
