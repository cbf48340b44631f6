#pragma once

#include "features/conversation/domain/entities/expiring_message.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "framework/state/provider_subscription.h"
#include "shared/theme/message_row_look.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QLayoutItem>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ProviderContainer;
class QLayout;

// A place in a box layout for painted elements: the layout gives it its rectangle, and it
// places its elements inside. The widget whose layout holds it paints them
// (collectLayoutElements finds them).
class MessageElementItem : public QLayoutItem {
public:
    virtual void appendElements(std::vector<MessageLayoutElement*>& into) = 0;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return geometry_; }
    void setGeometry(const QRect& rect) override {
        geometry_ = rect;
        place(rect);
    }

protected:
    virtual void place(const QRect& rect) = 0;

private:
    QRect geometry_;
};

// A layout whose painted parts its owner lists rather than its items (a bubble's content,
// which decides which of its parts its host draws): the walk of the layouts takes them from
// it in its place.
class MessageElementSource {
public:
    virtual void appendElements(std::vector<MessageLayoutElement*>& into) const = 0;

protected:
    ~MessageElementSource() = default;
};

// The elements of the items in `layout` and the layouts inside it, in layout order.
void collectLayoutElements(const QLayout* layout, std::vector<MessageLayoutElement*>& into);

// One reaction chip: the emoji with its count above 1, a button to react with it whose
// tooltip names who reacted.
class ReactionChipElement final : public MessageLayoutElement {
public:
    ReactionChipElement(QString emoji, int count, QString reactors,
                        std::shared_ptr<const std::function<void(QString)>> onTap);

    const QString& emoji() const { return emoji_; }
    const QString& text() const { return text_; }
    // Its size in `look`: the text with the padding and border around it.
    QSize sizeIn(const MessageRowLook& look) const;

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    // A button to screen readers, even where it reacts to nothing (a row shown read-only).
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString name() const override { return text_; }
    QString description() const override { return reactors_; }
    QString toolTip() const override { return reactors_; }
    bool isPressable() const override { return bool(*onTap_); }
    void press() override;

    // The chip's box at `box`: rounded by the look's radius, filled to the middle of its
    // border.
    static void paintBox(QPainter& painter, const QRect& box, const MessageRowLook::Chip& look);

private:
    QString emoji_;
    QString text_;
    QString reactors_;
    std::shared_ptr<const std::function<void(QString)>> onTap_;
};

// The reactions under a bubble: a chip per emoji in a row, 4 px below the row's top, each in
// the middle of the height left; own messages' chips at the end of any spare width.
class ReactionChipRow final : public MessageElementItem {
public:
    // `reactors`: who reacted with each emoji.
    ReactionChipRow(const QList<std::pair<QString, int>>& reactions,
                    std::function<void(QString emoji)> onTap, bool isMe,
                    const QHash<QString, QStringList>& reactors, const MessageRowLook& look);

    int chipCount() const { return int(chips_.size()); }
    ReactionChipElement* chip(int index) const { return chips_[std::size_t(index)].get(); }
    QStringList chipTexts() const;

    QSize sizeHint() const override { return hint_; }
    QSize minimumSize() const override { return hint_; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    void appendElements(std::vector<MessageLayoutElement*>& into) override;

protected:
    void place(const QRect& rect) override;

private:
    std::vector<std::unique_ptr<ReactionChipElement>> chips_;
    std::vector<QSize> sizes_;
    bool isMe_;
    int spacing_;
    int top_;
    QSize hint_;
};

// A fixed square drawing an icon in one colour (the read mark), or nothing (the mark's
// place while sending).
class MessageIconElement final : public MessageLayoutElement, public MessageElementItem {
public:
    // `asset` empty: an empty place of that size.
    MessageIconElement(QString objectName, QString asset, QSize size, QColor tint);

    const QString& objectName() const { return objectName_; }
    const QString& asset() const { return asset_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return size_; }
    void appendElements(std::vector<MessageLayoutElement*>& into) override;
    void paint(QPainter& painter, const MessageRowLook& look) const override;

protected:
    void place(const QRect& rect) override;

private:
    QString objectName_;
    QString asset_;
    QSize size_;
    QColor tint_;
};

class CommonCachedAvatar;

// A person's round picture, or the disc with their initial while it loads or without one,
// drawn from the picture cache by `avatar` (kept by the host, never shown itself).
class MessageAvatarDisc final : public MessageLayoutElement, public MessageElementItem {
public:
    // `onPress`: what a click on it does (the sender's profile page); none, a picture only.
    MessageAvatarDisc(const CommonCachedAvatar* avatar, QString name, QSize size,
                      std::function<void()> onPress = {});
    ~MessageAvatarDisc() override;
    // The avatar a disc draws through: a new loader for a picture; without one, the avatar
    // every disc of that name, size and fill shares (a conversation shows a few people many
    // times, and each avatar is a control to make, polish and delete). A shared one never
    // asks its container for a picture, so discs of any container may share it.
    static std::shared_ptr<CommonCachedAvatar>
    avatarFor(ProviderContainer& container, const QString& profile, qreal radius,
              const QString& name, std::optional<QColor> background = std::nullopt);
    // Keeps the avatar it draws through (perhaps shared with other discs), for as long as the
    // disc lives.
    void keep(std::shared_ptr<CommonCachedAvatar> avatar);

    const CommonCachedAvatar* avatar() const { return avatar_; }
    bool isPressable() const override { return bool(onPress_); }
    void press() override;

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return size_; }
    void appendElements(std::vector<MessageLayoutElement*>& into) override { into.push_back(this); }
    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QString name() const override { return name_; }
    QAccessible::Role role() const override {
        return isPressable() ? QAccessible::Button : QAccessible::Graphic;
    }

protected:
    void place(const QRect& area) override;

private:
    const CommonCachedAvatar* avatar_;
    QString name_;
    QSize size_;
    std::function<void()> onPress_;
    std::shared_ptr<CommonCachedAvatar> kept_;
};

// The self-delete mark of a bubble: the "delete after seen" icon for a window of 1,
// otherwise a clock with the window, or with the time left once the message's clock runs.
// Only a running clock follows the expiry tick, and a tick repaints this element alone (or
// lays its row out again when the text's width changes); screen readers read its text.
class MessageExpiryElement final : public MessageLayoutElement, public MessageElementItem {
public:
    // `host` draws it; `row` is the layout placing it, laid out again when its size changes.
    MessageExpiryElement(ProviderContainer& container, qint64 autoDeleteSeconds,
                         std::optional<ExpiringMessage> clock, const MessageRowLook& look,
                         QWidget* host, QLayout* row);
    ~MessageExpiryElement() override;

    void setClock(std::optional<ExpiringMessage> clock);
    // Drawn by `host` from now on; `resized` lays its row out again when its width changes.
    void attach(QWidget* host, std::function<void()> resized);

    // Whole seconds shown for the window, or for the clock's time left at `now` rounded up;
    // a fired clock shows the window.
    static qint64 shownSeconds(qint64 autoDeleteSeconds,
                               const std::optional<ExpiringMessage>& clock, const QDateTime& now);

    // The text beside the clock ("2m", "59s"); empty for the "delete after seen" mark.
    const QString& text() const { return text_; }
    bool showsSeenBadge() const { return autoDeleteSeconds_ == 1; }
    bool followsTick() const { return ticking_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    void appendElements(std::vector<MessageLayoutElement*>& into) override { into.push_back(this); }
    void paint(QPainter& painter, const MessageRowLook& look) const override;
    // The "delete after seen" mark, which shows no text, is read by its tooltip.
    QString name() const override { return text_.isEmpty() ? toolTip_ : text_; }
    QString toolTip() const override { return toolTip_; }

protected:
    void place(const QRect& area) override;

private:
    void refresh();
    QSize measure() const;

    ProviderContainer& container_;
    qint64 autoDeleteSeconds_;
    std::optional<ExpiringMessage> clock_;
    MessageRowLook::Expiry look_;
    QPointer<QWidget> host_;
    QPointer<QLayout> row_;
    std::function<void()> resized_;
    ProviderSubscription tick_;
    bool ticking_ = false;
    QString text_;
    QString toolTip_;
    QSize size_;
};

// A link under the content ("Show 4 replies"): its text on a rounded fill across the column,
// a button to press.
class MessageLinkElement final : public MessageLayoutElement, public MessageElementItem {
public:
    MessageLinkElement(QString id, QString text, std::function<void()> onPress,
                       const MessageRowLook& look);

    const QString& id() const { return id_; }
    const QString& text() const { return text_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, size_.height()}; }
    void appendElements(std::vector<MessageLayoutElement*>& into) override { into.push_back(this); }
    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QString name() const override { return text_; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    bool isPressable() const override { return bool(onPress_); }
    void press() override;

protected:
    void place(const QRect& area) override { rect = area; }

private:
    QString id_;
    QString text_;
    std::function<void()> onPress_;
    QSize size_;
};
