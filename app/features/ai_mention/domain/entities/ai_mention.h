#pragma once

#include "core/types/page_meta.h"

#include <QList>
#include <QString>
#include <QStringList>

// One keyword as the administration list shows it.
struct AiMention {
    QString id;
    QString name;
    QStringList relativeWords;

    bool operator==(const AiMention&) const = default;
};

// One page of the administration list.
struct KeywordPage {
    QList<AiMention> data;
    PageMeta meta;
};
