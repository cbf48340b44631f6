#pragma once

#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"

#include <QString>

#include <functional>
#include <memory>

class BubbleBoxText;
class CommonCachedAvatar;
class ProviderContainer;
struct SeenBy;

// The receipt ending an own message's footer once others saw it: the first reader's avatar
// disc, then "+ n" for the others, 2 px apart and 18 px high, one element the footer's host
// paints. Pointer, keyboard and screen readers reach it as one button named by whom it
// shows; the card of readers it opens (SeenByTooltip) is the row's, told through `reach`.
// Every read message of a window shows one, and a control of its own cost more to make,
// show and paint than the drawing.
class SeenByReceipt final : public MessageLayoutElement, public MessageElementItem {
public:
    enum class Reach { pointerOn, pointerOff, pressed, focusLeft };
    using OnReach = std::function<void(Reach)>;

    // `first`: the reader whose avatar shows (none: the receipt is empty); `others`: how many
    // more saw it (below 1: no count); `seenBy`: the words before the names ("Seen by").
    SeenByReceipt(ProviderContainer& container, const SeenBy* first, int others,
                  const QString& seenBy, const MessageRowLook& look, int dpi, OnReach reach);
    ~SeenByReceipt() override;

    // The first reader's avatar, never shown itself; none without a reader.
    const CommonCachedAvatar* avatar() const { return avatar_.get(); }
    // "+ n", or empty.
    QString countText() const;
    QRect avatarRect() const;

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, size_.height()}; }
    void appendElements(std::vector<MessageLayoutElement*>& into) override { into.push_back(this); }

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QAccessible::Role role() const override { return QAccessible::ButtonMenu; }
    QString name() const override { return name_; }
    bool isPressable() const override { return true; }
    void press() override;
    void hoverChanged() override;
    void focusLeft() override;

protected:
    void place(const QRect& area) override;

private:
    void tell(Reach reach) const;

    // Perhaps shared with other discs of the reader.
    std::shared_ptr<CommonCachedAvatar> avatar_;
    std::unique_ptr<MessageAvatarDisc> disc_;
    std::unique_ptr<BubbleBoxText> count_;
    int spacing_ = 2;
    QSize size_;
    QString name_;
    OnReach reach_;
};
