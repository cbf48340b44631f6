#pragma once

#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class BubbleBoxText;
class CommonCachedAvatar;
class MessageAvatarDisc;
class ProviderContainer;
class QHBoxLayout;
struct SeenBy;

// The receipt of an own message that was seen: the first reader's avatar disc, then "+ n"
// for the others, laid out as a row of the two would be (2 px apart, 18 px high) and drawn
// by this one control as painted elements, which screen readers see. Every read message of
// a window shows one, and a control each for the avatar and the count cost more to make,
// show and paint than the drawing.
class SeenByReceipt final : public QWidget {
    Q_OBJECT
public:
    // `first`: the reader whose avatar shows (none: the row is empty); `others`: how many
    // more saw it (below 1: no count).
    SeenByReceipt(ProviderContainer& container, const SeenBy* first, int others,
                  QWidget* parent = nullptr);
    ~SeenByReceipt() override;

    // The first reader's avatar, never shown itself; none without a reader.
    const CommonCachedAvatar* avatar() const { return avatar_.get(); }
    // "+ n", or empty.
    QString countText() const;
    QRect avatarRect() const;
    // The texts this control draws, for screen readers.
    QList<const BubbleBoxText*> texts() const;
    std::vector<MessageLayoutElement*> elements() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The count in the row's look, placed where the row puts it.
    void makeCount();

    // Perhaps shared with other discs of the reader.
    std::shared_ptr<CommonCachedAvatar> avatar_;
    QHBoxLayout* row_ = nullptr;
    QString count_;
    MessageAvatarDisc* disc_ = nullptr;
    BubbleBoxText* countItem_ = nullptr;
    MessageElementHost elements_;
};
