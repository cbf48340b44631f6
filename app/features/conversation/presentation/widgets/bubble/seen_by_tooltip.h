#pragma once

#include "common_widget/overlays/common_rich_tooltip.h"
#include "features/conversation/domain/entities/message_reaction.h"
#include "features/conversation/domain/entities/seen_by.h"

#include <QList>

// The read receipt of an own message with a card above it listing who has seen the
// message, who has not, and the reactions.
class SeenByTooltip : public CommonRichTooltip {
    Q_OBJECT
public:
    struct Facts {
        QList<SeenBy> seenBy;
        QList<SeenBy> unseenBy;
        QList<MessageReaction> reactions;
        int seenCount = 0;
        int unseenCount = 0;
        int reactsCount = 0;
    };

    SeenByTooltip(Facts facts, QWidget* child, QWidget* parent = nullptr);

    const Facts& facts() const { return facts_; }

private:
    Facts facts_;
};
