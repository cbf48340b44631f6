#pragma once

#include "features/conversation/domain/entities/expiring_message.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"

#include <QHashFunctions>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidgetItem>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BubbleBoxText;
class CommonCachedAvatar;
class ProviderContainer;
class QLayout;
class QPainter;

// The painted parts of one message row outside its content, made and measured once for a
// message's revision and a window width: the footer under the content (reaction chips,
// edited mark, self-delete chip, time, read mark or seen-by receipt), the
// sender's band under the bubble (disc, or where the hover card's avatar goes, and name),
// and the comments link. Each part sits in its host's box layout as one item
// (MessageRowLayout::item), which places the part's elements in the rectangle it is given;
// their static painting is kept in a picture per part once it is painted again, replayed
// while none of them is hovered, pressed or focused, and dropped when no row draws the
// layout (a cached layout keeps no pixels). Cached by rowCache(); one row holds a layout
// at a time.
class MessageRowLayout {
public:
    using Params = ChatReportMessageBubble::Params;
    enum class Part { footer, sender, comments };

    // What the row's parts do when pressed, set by the row holding the layout (a cached
    // layout outlives the row that built it).
    struct Actions {
        std::function<void(QString emoji)> react;
        std::function<void()> openComments;
        std::function<void()> openProfile;
        // The seen-by receipt's card: what the receipt met.
        SeenByReceipt::OnReach receipt;
    };

    // What the row decides and the layout cannot read from Params.
    struct Inputs {
        // The sender's band shows (name and disc); elide the name to `senderRoom` (0: never).
        bool sender = false;
        int senderRoom = 0;
        // The sender's disc opens the profile page when pressed.
        bool discOpensProfile = false;
        // The hover card's avatar, a widget, stands where the disc would.
        bool senderWidget = false;
        // The seen-by receipt ends the footer.
        bool receipt = false;
        // The footer shows (not while editing).
        bool footer = true;
        std::optional<ExpiringMessage> clock;
    };

    // `context` gives the texts' language, the look and the resolution; only read here.
    MessageRowLayout(ProviderContainer& container, const Params& params, const Inputs& inputs,
                     const QWidget* context);
    ~MessageRowLayout();
    MessageRowLayout(const MessageRowLayout&) = delete;
    MessageRowLayout& operator=(const MessageRowLayout&) = delete;

    // What of Params shapes the parts this layout holds: a row of the same message, width
    // and revision needs no layout of its own.
    static size_t revisionOf(const Params& params, const Inputs& inputs, const QWidget* context);
    struct Key {
        QString messageId;
        size_t revision = 0;
        int width = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.messageId, key.revision, key.width);
        }
    };
    // Layouts made, and footers laid out (a layout's own, and each reaction change's), in
    // this process: what the cache saves.
    static int made();
    static int footersLaidOut();
    // The layout kept for `key` and held by no row, or null.
    static std::shared_ptr<MessageRowLayout> cached(const Key& key);
    static void keep(const Key& key, const std::shared_ptr<MessageRowLayout>& layout);
    static void clearCache();
    static qsizetype cachedCount();

    // The footer made again for new reactions; the rest stays as laid out.
    void relayFooter(const Params& params, const QWidget* context);

    // A layout item for `part`, for the host's box layout; it keeps the layout alive.
    static QLayoutItem* item(const std::shared_ptr<MessageRowLayout>& layout, Part part);
    bool has(Part part) const;
    // The row now drawing the layout: `footerHost` draws the footer and the comments link
    // (the shell, or the column while selecting), `footerLayout` is the box layout holding the
    // footer's item, `senderHost` draws the sender's band. `senderWidget` is the widget
    // placed at the rectangle the layout gives it.
    void attach(QWidget* footerHost, QLayout* footerLayout, QWidget* senderHost,
                QWidget* senderWidget);
    QWidget* footerHost() const { return footerHost_; }
    QLayout* footerLayout() const { return footerLayout_; }
    const Inputs& inputs() const { return inputs_; }
    Actions& actions() { return *actions_; }

    std::vector<MessageLayoutElement*> elements(Part part) const;
    // Draws the pictures of the parts `host` draws, but of a part with one of `live` among
    // its elements; returns the elements it drew.
    std::vector<const MessageLayoutElement*>
    paintPicture(QPainter& painter, const QWidget* host, const QRect& dirty,
                 const std::vector<const MessageLayoutElement*>& live) const;

    ReactionChipRow* chips() const { return chips_.get(); }
    MessageIconElement* readMark() const { return readMark_.get(); }
    MessageExpiryElement* expiry() const { return expiry_.get(); }
    MessageLinkElement* commentsLink() const { return comments_.get(); }
    MessageAvatarDisc* senderDisc() const { return disc_.get(); }
    SeenByReceipt* receipt() const { return receipt_.get(); }
    QWidget* senderWidget() const { return senderWidget_; }
    // Bytes held by the layout's pictures.
    qsizetype pictureBytes() const;

private:
    class Item;
    struct Band {
        QRect rect;
        // Drawn at the third paint at one place, at the device's pixel ratio: most rows of a
        // window are painted once or twice (and a row whose reactions changed, twice), and
        // drawing it costs more than painting; a row hovered or scrolled over paints many
        // times. A replayed QPicture costs more than the live parts, which draw from kept
        // pixmaps and lines.
        mutable QImage picture;
        mutable QRect pictureRect;
        mutable bool recorded = false;
        mutable int paints = 0;
    };

    void buildFooter(const Params& params, const QWidget* context);
    QSize hint(Part part) const;
    QSize minimum(Part part) const;
    void place(Part part, const QRect& rect);
    void dropPicture(Part part) const;

    ProviderContainer& container_;
    std::shared_ptr<Actions> actions_;
    Inputs inputs_;
    bool isMe_ = false;
    int footerSpacing_ = 6;
    int nameSpacing_ = 0;

    std::unique_ptr<ReactionChipRow> chips_;
    std::unique_ptr<BubbleBoxText> edited_;
    std::unique_ptr<MessageExpiryElement> expiry_;
    std::unique_ptr<BubbleBoxText> time_;
    std::unique_ptr<MessageIconElement> readMark_;
    std::unique_ptr<SeenByReceipt> receipt_;
    std::unique_ptr<MessageAvatarDisc> disc_;
    std::unique_ptr<BubbleBoxText> name_;
    std::unique_ptr<MessageLinkElement> comments_;

    QPointer<QWidget> footerHost_;
    QPointer<QLayout> footerLayout_;
    QPointer<QWidget> senderHost_;
    QPointer<QWidget> senderWidget_;
    std::unique_ptr<QWidgetItem> senderItem_;
    QMetaObject::Connection discWatch_;
    QMetaObject::Connection receiptWatch_;
    std::array<Band, 3> bands_;
};
