/*
 * Picks the svg path before the base class is built, so the icon is fixed by the constructor's
 * channel; a channel other than public gets the lock, and one size serves as width and height.
 */
#include "features/knowledge/presentation/widgets/knowledge_channel_badge.h"

KnowledgeChannelBadge::KnowledgeChannelBadge(KnowledgeChannel channel, qreal size,
                                             const QColor& color, QWidget* parent)
    : CommonSvg(iconFor(channel), size, size, color, parent) {
    setObjectName(QStringLiteral("knowledgeChannelBadge"));
}

QString KnowledgeChannelBadge::iconFor(KnowledgeChannel channel) {
    return channel == KnowledgeChannel::publicChannel ? QStringLiteral("assets/svgs/web_icon.svg")
                                                      : QStringLiteral("assets/svgs/lock_icon.svg");
}
