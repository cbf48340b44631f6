#pragma once

#include "features/conversation/domain/entities/link_preview.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "features/conversation/presentation/widgets/bubble/shaped_text_lines.h"
#include "shared/theme/message_row_look.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// The card of a link under a message, laid out at one width: the site on one line, the title
// on up to two and the description on up to three (and a bit) lines, then, across the full
// width below them, the picture at 1.91 : 1. It paints itself from the row's look and answers
// what a click at a point does; the picture itself is drawn by whoever loads it, into
// imageRect().
class LinkCardLayout {
public:
    // What a click answers: the whole card opens its link.
    enum class Action { none, open };

    // The width the card asks for; the bubble gives it its own.
    static constexpr int maxWidthPx = 300;
    static constexpr double imageAspect = 1.91;
    static constexpr int imageDecodeWidthPx = 900;
    // The room above the card, inside its size.
    static constexpr int gapAbovePx = 6;

    LinkCardLayout() = default;
    LinkCardLayout(const LinkPreview& preview, int width, const MessageRowLook& look);

    // The trimmed site name; without one the address's host (empty for an address without
    // one); an address that does not parse as written.
    static QString siteLabel(const LinkPreview& preview);

    const LinkPreview& preview() const { return preview_; }
    int width() const { return size_.width(); }
    QSize size() const { return size_; }
    // Whether it was laid out with `look`'s fonts and colours.
    bool uses(const MessageRowLook& look) const;

    // What the card shows: the site on one line (elided), the trimmed title and description
    // (empty when the preview has none; an empty one takes no room).
    QString siteText() const { return site_.text(); }
    QString titleText() const { return title_.text(); }
    QString descriptionText() const { return description_.text(); }
    // The trimmed picture address, empty without one.
    QString imageUrl() const { return imageUrl_; }

    // The filled card, below the gap.
    QRect cardRect() const { return card_; }
    // Where each text is drawn; empty for a text the card does not show.
    QRect siteRect() const { return siteRect_; }
    QRect titleRect() const { return titleRect_; }
    QRect descriptionRect() const { return descriptionRect_; }
    // Where the picture goes; empty without a picture address.
    QRect imageRect() const { return imageRect_; }

    // The card's fill, bar, texts and the picture's box (which shows while it loads), with its
    // top left at `origin`.
    void paint(QPainter& painter, QPoint origin) const;
    // `point` in the card's own coordinates.
    Action hitTest(QPoint point) const;

    // Screen readers: the title, else the site; then the rest of what the card says.
    QString accessibleName() const;
    QString accessibleDescription() const;
    // The link's address.
    QString toolTip() const { return preview_.url; }

private:
    LinkPreview preview_;
    MessageRowLook::Card look_;
    QString imageUrl_;
    QSize size_;
    ShapedTextLines site_;
    ShapedTextLines title_;
    ShapedTextLines description_;
    QRect card_;
    QRect siteRect_;
    QRect titleRect_;
    QRect descriptionRect_;
    QRect imageRect_;
};

// The card as one element of a row: its rectangle is the filled card (the gap above it is the
// row's), and pressing it opens the link.
class LinkCardElement final : public MessageLayoutElement {
public:
    LinkCardElement(LinkCardLayout card, std::function<void()> onOpen);

    const LinkCardLayout& card() const { return card_; }
    // Places the card with its top left (the gap's) at `origin` in the host.
    void placeAt(QPoint origin);
    // The card laid out anew (another width or look), placed at `origin`.
    void setCard(LinkCardLayout card, QPoint origin);

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QString name() const override { return card_.accessibleName(); }
    QString description() const override { return card_.accessibleDescription(); }
    QString toolTip() const override { return card_.toolTip(); }
    bool isPressable() const override { return bool(onOpen_); }
    void press() override;

private:
    LinkCardLayout card_;
    std::function<void()> onOpen_;
};
