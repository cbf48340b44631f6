#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_selection_slot.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"
#include "features/translate/presentation/offered/text_translation_view.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChatReportMessageBubbleContent;
class MessageAvatarDisc;
class MessageExpiryElement;
class MessageIconElement;
class MessageLayoutElement;
class MessageLinkElement;
class MessageRowLayout;
class ReactionChipRow;
class SeenByTooltip;
class ProviderContainer;
class QHBoxLayout;
class QVBoxLayout;

// One message of a conversation: a chat message, a report, or a message of an archived
// conversation. Hosts switch features through the parameters; an absent callback hides
// its control. The bubble changes no data itself. The row is its own shell: it frames the
// bubble (or a tombstone, or holds a system line alone) and frames it anew as the message
// changes, one control per message.
class ChatReportMessageBubble : public MessageBubbleShell {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    using PointCallback = std::function<void(QPoint globalPoint)>;
    // The room between the parts of the bubble's column (forwarded mark, content, footer).
    static constexpr int columnSpacingPx = 4;

    struct Params {
        ChatMessage message;
        QString slug;
        std::optional<QString> conversationId;
        bool isExternalEnabled = false;
        // Emoji and count in the order each emoji first occurs.
        QList<std::pair<QString, int>> reactionCounts;
        QSet<QString> myReactions;

        // Global top-left point and size of the bubble box.
        std::function<void(QPoint topLeft, QSize size)> onLongPress;
        std::function<void(QString emoji)> onReact;
        Callback onQuickTick;
        PointCallback onShowReactors;
        Callback onReplyQuoteTap;

        bool isEditing = false;
        Callback onCancelEdit;
        std::function<void(QString rawText)> onSubmitEdit;
        bool isSavingEdit = false;
        Callback onSeeMore;

        bool showReplyAction = false;
        bool showForward = false;
        bool showEdit = false;
        bool showEditHistory = false;
        bool allowImageEditing = false;
        bool isReport = false;
        bool allowCopy = true;
        bool showExportMarkdown = false;
        bool showDelete = false;
        bool showShareInfo = false;
        bool showPin = false;
        bool isPinned = false;

        Callback onReply;
        Callback onComment;
        PointCallback onPickReaction;
        Callback onExportMarkdown;
        Callback onEdit;
        Callback onForward;
        Callback onDelete;
        Callback onShareInfo;
        Callback onTogglePin;
        PointCallback onBuzz;
        bool isHighlighted = false;
        Callback onSelect;
        Callback onTranslate;
        Callback onChangeTranslationLanguage;
        int commentTotal = 0;
        Callback onOpenComments;
        Callback onEditHistory;
        Callback onRetry;
        bool showAvatar = true;
        bool enableProfilePreview = false;
        std::optional<MessageSelectionSlot> selection;
    };

    ChatReportMessageBubble(ProviderContainer& container, Params params, QWidget* parent = nullptr);
    ~ChatReportMessageBubble() override;

    // A new message or new flags for this bubble (a recycled row, or the row's message
    // changed): the bubble updates in place as its state rules say.
    void setParams(Params params);
    const Params& params() const { return params_; }

    // Readable text that is not the voice-message placeholder.
    static bool hasTranslatableText(const QString& content);

    // The reactions the chips show: all of them, except the viewer's lone "✅", which the
    // ticked badge already shows.
    static QList<std::pair<QString, int>>
    chipReactions(const QList<std::pair<QString, int>>& reactionCounts,
                  const QSet<QString>& myReactions);
    // The tombstone's text for a message's auto-delete window.
    static QString tombstoneLabel(std::optional<int> autoDeleteSeconds, const QWidget* context);
    // Whether an own message shows a receipt at all (read mark or seen-by avatars).
    static bool showsReadReceipt(const ChatMessage& message);

    // Copies what the bubble shows (the translation when shown) through the content.
    void copyMessage();

    // The keyboard's way to the hover actions: while the message has the keyboard focus they
    // show as they do under the pointer.
    void setKeyboardActive(bool active);
    // The actions the keyboard's menu lists, in order: Copy, then the hover row's buttons
    // (or the failed send's). Built when asked for; empty where the layout has none.
    QList<QWidget*> keyboardActions();
    // One place the keyboard stops at in the message: a control, or a pressable painted part
    // of one (`element`, a stop of the control's MessageElementHost).
    struct KeyboardStop {
        QWidget* widget = nullptr;
        MessageLayoutElement* element = nullptr;
        friend bool operator==(const KeyboardStop&, const KeyboardStop&) = default;
    };
    // Every control and pressable part of the message in reading order, top to bottom and
    // each line in the reading direction (Copy, See More, the footer's chips and receipt, the
    // comments link, the sender's card), then keyboardActions' hover row. Built when asked
    // for; the parts live until the row is laid out again.
    QList<KeyboardStop> keyboardStops();
    // What the keyboard's menu lists: the hover row's actions with the More menu's items in
    // place of More (`moreOnly`: the More menu's items alone).
    struct MenuAction {
        QString label;
        std::function<void()> trigger;
        bool destructive = false;
    };
    QList<MenuAction> menuActions(bool moreOnly);

    // Hover state and the popup menu (hover layouts only).
    bool isHovered() const { return hovered_; }
    bool isPopupOpen() const { return popupOpen_; }
    QWidget* popupMenu() const { return popupEntry_; }
    QWidget* menuButton() const { return menuButtonKey_; }
    QWidget* reactButton() const { return reactButtonKey_; }
    QWidget* tickBadge() const { return tickBadgeKey_; }
    // The row itself while it frames a bubble or tombstone; none for a system line.
    MessageBubbleShell* shell() const;
    // The reaction chips under the content; none without reactions.
    ReactionChipRow* reactionChips() const;
    // The read mark (or its empty place while sending) of an own message nobody else saw yet.
    MessageIconElement* readMark() const;
    // Where the sender's avatar (drawn or a control) lies, in the bubble's coordinates; empty
    // without one.
    QRect senderAvatarRect() const;
    // "Show n replies" under the content; none without comments.
    MessageLinkElement* commentsLink() const;
    // The self-delete chip; none for a message that stays.
    MessageExpiryElement* expiryChip() const;
    // Who saw an own message; none before anyone did. Its card, once pointed at or pressed.
    SeenByReceipt* seenByReceipt() const;
    SeenByTooltip* seenByCard() const;
    // The painted parts outside the content, laid out once per message revision and width;
    // none for a system line.
    MessageRowLayout* rowLayout() const { return rowLayout_.get(); }
    ChatReportMessageBubbleContent* content() const;

    // Where the popup menu of `itemCount` items opens for the More button at `anchor`
    // (its top-left) in a view of `screen` size: left of the button for own messages,
    // right of it for others', lifted when it would pass the bottom.
    static QPoint popupMenuPosition(bool isMe, QPoint anchor, QSize screen, int itemCount);
    static constexpr int kPopupMenuWidth = 210;
    static constexpr int kProfilePreviewWidth = 216;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PopupItem {
        QString label;
        QString asset;
        bool destructive = false;
        std::function<void()> action;
    };

    void rebuild();
    // The theme or font changed since the row was built: it is built again once the change
    // has reached every child.
    void followLook();
    // Everything but the callbacks, whose presence alone shapes the tree: equal shapes
    // keep the built controls, which reach the callbacks through relay().
    static bool sameShape(const Params& a, const Params& b);
    // Only the reactions differ (the message's list and count, the counts per emoji); the
    // viewer's own reactions, which decide the tick badge, do not.
    static bool onlyReactionsDiffer(const Params& current, const Params& next);
    // Calls the bubble's current callback, so a kept control never holds a stale one.
    template <class... A>
    std::function<void(A...)> relay(std::function<void(A...)> Params::*member) {
        QPointer<ChatReportMessageBubble> self(this);
        return [self, member](A... args) {
            if (self && self->params_.*member) {
                (self->params_.*member)(args...);
            }
        };
    }
    Callback relaySelectionToggle();
    void listenToProviders();
    void applyTranslationView(const TextTranslationView& view);
    QWidget* buildSystemEvent();
    void buildDeletedTombstone();
    void buildBubble();
    // Fills `layout` with the bubble's column; its controls are made in `parent`.
    void buildBubbleColumn(QVBoxLayout* layout, QWidget* parent);
    // The row's layout for the current message and width: the one kept for them, or a new
    // one. `senderRoom`: the room the sender's name is elided to (0: never).
    void takeRowLayout(bool footer, int senderRoom);
    // Where it opens the hover card, the sender's avatar control; null where a disc is drawn.
    QWidget* buildSenderWidget(QWidget* shell);
    // The row's parts answer to this bubble's callbacks and draw in its controls.
    void attachRowLayout(QWidget* footerHost, QLayout* footerLayout);
    // A reaction came or went: the layout lays out its footer again.
    void relayFooter();
    // Touch layouts: the sender's avatar pushes the profile page.
    void openProfilePage();
    QWidget* buildTickBadge();
    QWidget* buildSelectionSlot();
    // The hover slot: built with the bubble only while hovered, else on the first hover.
    QWidget* buildSideSlot();
    QWidget* makeSideSlot();
    void showSideSlot();
    // Builds the hover slot's buttons, once, when they are first shown.
    void fillHoverSlot();
    QWidget* buildHoverActionColumn();
    QWidget* buildFailedActionRow();
    // The seen-by receipt's card, made when the receipt is first pointed at or pressed.
    void reachReceipt(SeenByReceipt::Reach reach);
    // The card goes (it lists the reactions as they were when it was made).
    void dropReceiptCard();
    QList<PopupItem> popupItems();
    bool hasPopupMenuItems();
    bool canReact() const;
    bool bubbleIsPendingUnsentForHover() const;
    bool showQuickReact() const;
    bool showsFooter() const;
    bool hoverLayout() const;
    int maximumWidth() const;
    void togglePopupMenu();
    void showPopupOverlay();
    void removePopupOverlay();
    void closePopupMenu();
    void dismissHover();
    void setHovered(bool hovered);
    // The centre of `target` on screen; none when it is not laid out.
    static std::optional<QPoint> centerOf(const QWidget* target);

    ProviderContainer& container_;
    Params params_;
    bool hovered_ = false;
    bool popupOpen_ = false;
    bool keyboardActive_ = false;
    QPointer<QWidget> popupEntry_;
    QPointer<QWidget> menuButtonKey_;
    QPointer<QWidget> reactButtonKey_;
    QPointer<QWidget> tickBadgeKey_;
    QPointer<QWidget> hoverSlot_;
    // The current bubble wants a hover slot once hovered.
    bool sideSlotDeferred_ = false;
    // Set once the row was first built.
    bool built_ = false;
    // The painted parts outside the content (footer, sender's band, comments link), shared
    // with the cache of layouts; dropped when the row shows another message.
    std::shared_ptr<MessageRowLayout> rowLayout_;
    QPointer<SeenByTooltip> receiptCard_;
    // Kept across rebuilds: it holds the content half of the bubble's state.
    QPointer<ChatReportMessageBubbleContent> content_;
    std::optional<TextTranslationView> translation_;
    QString translationSelection_;
    QString expirySelection_;
    class ChatReportMessageBubbleSubscriptions;
    std::unique_ptr<ChatReportMessageBubbleSubscriptions> subscriptions_;
    int builtForWidth_ = -1;
    // The theme and font the row's parts were drawn for: the layout's texts and its band
    // pictures keep their colours and fonts, so another look builds the row again.
    bool builtDark_ = false;
    QFont builtFont_;
    bool lookRebuildQueued_ = false;
    // Set while the avatar of the current tree opens the profile page on a tap.
    std::optional<ProfileQuickViewArgs> avatarTapArgs_;
};
