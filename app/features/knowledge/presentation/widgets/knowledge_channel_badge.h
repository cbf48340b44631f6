#pragma once

#include "common_widget/common_svg.h"
#include "features/knowledge/domain/entities/knowledge_enums.h"

// The web icon of a public entry, the lock of a private one.
class KnowledgeChannelBadge : public CommonSvg {
    Q_OBJECT
public:
    KnowledgeChannelBadge(KnowledgeChannel channel, qreal size, const QColor& color,
                          QWidget* parent = nullptr);

    static QString iconFor(KnowledgeChannel channel);
};
