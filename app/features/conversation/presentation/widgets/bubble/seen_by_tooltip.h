#pragma once

#include "common_widget/overlays/common_rich_tooltip.h"
#include "features/conversation/domain/entities/message_reaction.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"

#include <QList>

class ProviderContainer;

// The card of the read receipt of an own message: two columns, "Seen" and "Unseen",
// each headed by the message's count (which may exceed the server's preview list below
// it). The card opens on hover only on desktop sizes and toggles on a tap everywhere,
// upward from an anchor in the lower half of the window.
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

    // The card of a receipt `host` paints (SeenByReceipt), with no control under it: it
    // stands at the receipt's rectangle, letting the pointer through, only while its card
    // shows, and opens and closes as the receipt tells it (reach). `context` gives the
    // language and the window size class.
    static SeenByTooltip* overPainted(ProviderContainer& container, Facts facts, QWidget* host,
                                      const QWidget* context);
    // What the receipt drawn at `at` (the host's coordinates) met.
    void reach(SeenByReceipt::Reach reach, const QRect& at);

    const Facts& facts() const { return facts_; }
    // Up when the anchor's top is at least half-way down the window.
    static TooltipDirection directionFor(QPoint anchorTopLeft, QSize window);

private:
    SeenByTooltip(ProviderContainer& container, Facts facts, const QWidget* context,
                  QWidget* parent);

    Facts facts_;
};
