/*
 * Builds one row of a conversation from its Params: a framed bubble, a tombstone for a deleted
 * message, or a bare system line. Construction subscribes to the providers and then calls
 * rebuild(), which takes the old tree down before it puts up the new one; later setParams() picks
 * the cheapest update that still shows the new values. Two things outlive a single build:
 * content_, which moves from tree to tree, and rowLayout_, a shared layout of sender, footer and
 * comments kept in a cache under message id, revision and window width. Controls call back through
 * relays that read the present params_, so replaced callbacks need no new controls. Resize, theme,
 * font, language and translation changes lead back to rebuild().
 */
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/kept_cache.h"
#include "common_widget/overlays/common_rich_tooltip.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_page.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/message_row_layout.h"
#include "features/conversation/presentation/widgets/bubble/message_tick_badge.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"
#include "features/conversation/presentation/widgets/bubble/translated_message_footer.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QHashFunctions>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <array>
#include <tuple>

namespace {

// Matched as a whole string against the keys of myReactions and reactionCounts. The bytes are
// UTF-8, so each use goes through QString::fromUtf8.
constexpr char kBubbleTickEmoji[] = "✅";

// A line of the column under or over the content: a 14 px icon, then an 11 px word in the
// column's font, drawn by the column's control. Laid out as the icon and label controls it
// replaces were: 4 px apart, on the line's middle, the rest of the width left empty.
QHBoxLayout* markRow(const QWidget* column, const QString& iconName, const QString& asset,
                     const QColor& color, const QString& textId, const QString& text, bool italic) {
    // The row is made without a parent; the caller hands it to addLayout(), which takes ownership.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addItem(new MessageIconElement(iconName, asset, QSize(14, 14), color));
    // A copy of the column's font, so family and weight follow the column while size and slant are
    // set here.
    QFont font = column->font();
    font.setPixelSize(11);
    font.setItalic(italic);
    row->addItem(new BubbleBoxText(textId, text, font, column->logicalDpiY(), color));
    row->addStretch(1);
    return row;
}

} // namespace

// The bubble's narrowed provider reads; closed and reopened when the message id changes.
class ChatReportMessageBubble::ChatReportMessageBubbleSubscriptions {
public:
    // The callbacks behind both subscriptions hold a bare `this`, so neither may outlive the
    // bubble. Being owned through subscriptions_, they go with it.
    ProviderSubscription translation;
    ProviderSubscription expiry;
};

// The providers are read before the first rebuild(), which needs translation_ to know whether to
// show a translation and its footer.
ChatReportMessageBubble::ChatReportMessageBubble(ProviderContainer& container, Params params,
                                                 QWidget* parent)
    : MessageBubbleShell(parent), container_(container), params_(std::move(params)),
      subscriptions_(std::make_unique<ChatReportMessageBubbleSubscriptions>()) {
    setObjectName(QStringLiteral("chatReportMessageBubble"));
    setAttribute(Qt::WA_Hover);
    // A row never gets less height than its message needs.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    listenToProviders();
    rebuild();
}

ChatReportMessageBubble::~ChatReportMessageBubble() {
    // A menu never outlives its bubble.
    removePopupOverlay();
    // Out of its host's layout while the host is whole.
    delete content_.data();
}

// The old and new params are compared before params_ is overwritten, since nothing is left to
// compare with afterwards. Three outcomes follow: the same shape passes new inputs to the content
// only, a change in reactions alone lays the footer again, and anything else rebuilds the row.
void ChatReportMessageBubble::setParams(Params params) {
    // These four values are what listenToProviders() captures or decides by. If one changes
    // without a new subscription, the callbacks go on looking up the old message.
    const bool keyChanged = params.message.id != params_.message.id ||
                            params.message.content != params_.message.content ||
                            params.slug != params_.slug ||
                            params.message.autoDeleteSeconds != params_.message.autoDeleteSeconds;
    const bool shapeKept = built_ && sameShape(params, params_);
    // An editing bubble and a tombstone take a row layout without a footer, so for them a change
    // in reactions goes to rebuild().
    const bool reactionsOnly = !shapeKept && rowLayout_ &&
                               rowLayout_->has(MessageRowLayout::Part::footer) &&
                               onlyReactionsDiffer(params_, params);
    if (params.message.id != params_.message.id && rowLayout_) {
        // The row shows another message: its layout goes back to the cache.
        rowLayout_->attach(nullptr, nullptr, nullptr, nullptr);
        rowLayout_.reset();
        dropReceiptCard();
    }
    params_ = std::move(params);
    if (keyChanged) {
        listenToProviders();
    }
    // An open menu belongs to the hover layout; once that layout no longer applies, the menu is
    // closed before the row is updated.
    if (popupEntry_ && !hoverLayout()) {
        dismissHover();
    }
    if (shapeKept) {
        // Only callbacks changed: the content takes the new ones, the rest relays. Tombstones
        // and system lines have no content.
        if (content_) {
            content_->setInputs(params_, params_.message.isMe,
                                translation_.value_or(TextTranslationView{}));
        }
        return;
    }
    // content_ needs no null test here: a footer is only asked for by buildBubble(), which then
    // creates the content in the same pass.
    if (reactionsOnly) {
        // A reaction came or went: only the footer row shows reactions, so only it is built
        // again and the frame, quote and text stay as drawn.
        content_->setInputs(params_, params_.message.isMe,
                            translation_.value_or(TextTranslationView{}));
        relayFooter();
        return;
    }
    rebuild();
}

// Copies the current params, puts in the three reaction fields of the next ones and asks
// sameShape() whether anything else differs. A count going from 2 to 3 gives true; the same step
// with an edited text gives false. myReactions is deliberately left out of the swap: the tick
// badge is drawn from it and lies outside the footer, so a change there must rebuild the row.
bool ChatReportMessageBubble::onlyReactionsDiffer(const Params& current, const Params& next) {
    // With equal reactions there is nothing for the footer to redo, so the caller must not take
    // the short path.
    if (current.message.reactions == next.message.reactions &&
        current.message.reactsCount == next.message.reactsCount &&
        current.reactionCounts == next.reactionCounts) {
        return false;
    }
    Params reacted = current;
    reacted.message.reactions = next.message.reactions;
    reacted.message.reactsCount = next.message.reactsCount;
    reacted.reactionCounts = next.reactionCounts;
    return sameShape(reacted, next);
}

// Needs a row layout with a footer, and params_ already holding the new message, because both the
// relaid footer and the revision it is cached under are taken from params_.
void ChatReportMessageBubble::relayFooter() {
    MessageRowLayout& layout = *rowLayout_;
    // Its card lists the reactions too: the next one is made with the new ones.
    dropReceiptCard();
    layout.relayFooter(params_, this);
    // Kept under the new revision, so the row built again finds it.
    MessageRowLayout::keep({params_.message.id,
                            MessageRowLayout::revisionOf(params_, rowLayout_->inputs(), this),
                            builtForWidth_},
                           rowLayout_);
}

// Tells whether a row built for `a` would look and respond the same for `b`. Callbacks cannot be
// compared, so only whether each is set counts: swapping one onReply for another keeps the shape,
// while going from set to empty changes it. That is enough because the relays look the callback up
// in params_ when called.
bool ChatReportMessageBubble::sameShape(const Params& a, const Params& b) {
    const auto set = [](const auto& callback) { return static_cast<bool>(callback); };
    // A callback added to Params has to be listed here too, or its coming or going would leave the
    // old controls in place.
    const auto callbacks = [&set](const Params& p) {
        return std::array{
            set(p.onLongPress),    set(p.onReact),         set(p.onQuickTick),
            set(p.onShowReactors), set(p.onReplyQuoteTap), set(p.onCancelEdit),
            set(p.onSubmitEdit),   set(p.onSeeMore),       set(p.onReply),
            set(p.onComment),      set(p.onPickReaction),  set(p.onExportMarkdown),
            set(p.onEdit),         set(p.onForward),       set(p.onDelete),
            set(p.onShareInfo),    set(p.onTogglePin),     set(p.onBuzz),
            set(p.onSelect),       set(p.onTranslate),     set(p.onChangeTranslationLanguage),
            set(p.onOpenComments), set(p.onEditHistory),   set(p.onRetry)};
    };
    // The same holds for plain values that decide what is built: one missing from this tuple
    // changes without a rebuild.
    const auto flags = [](const Params& p) {
        return std::tuple(p.isExternalEnabled, p.isEditing, p.isSavingEdit, p.showReplyAction,
                          p.showForward, p.showEdit, p.showEditHistory, p.allowImageEditing,
                          p.isReport, p.allowCopy, p.showExportMarkdown, p.showDelete,
                          p.showShareInfo, p.showPin, p.isPinned, p.isHighlighted, p.commentTotal,
                          p.showAvatar, p.enableProfilePreview);
    };
    // The second half is false when there is no selection, so an absent selection and an unticked
    // one differ only in the first half.
    const auto selection = [](const Params& p) {
        return std::pair(p.selection.has_value(), p.selection && p.selection->isSelected);
    };
    // The order matters: selection(a) == selection(b) has already shown that both sides have a
    // selection or neither has, so b.selection can be dereferenced once a.selection is known to
    // exist.
    return a.message == b.message && a.slug == b.slug && a.conversationId == b.conversationId &&
           a.reactionCounts == b.reactionCounts && a.myReactions == b.myReactions &&
           flags(a) == flags(b) && selection(a) == selection(b) &&
           (!a.selection || set(a.selection->onToggle) == set(b.selection->onToggle)) &&
           callbacks(a) == callbacks(b);
}

// Looks the handler up at the moment of the tap instead of capturing it, so a control built
// earlier runs the newest onToggle. The QPointer turns a call after the bubble is gone into
// nothing, as do a selection that has ended and an empty handler.
ChatReportMessageBubble::Callback ChatReportMessageBubble::relaySelectionToggle() {
    QPointer<ChatReportMessageBubble> self(this);
    return [self] {
        if (self && self->params_.selection && self->params_.selection->onToggle) {
            self->params_.selection->onToggle();
        }
    };
}

MessageBubbleShell* ChatReportMessageBubble::shell() const {
    return framed() ? const_cast<ChatReportMessageBubble*>(this) : nullptr;
}

ChatReportMessageBubbleContent* ChatReportMessageBubble::content() const {
    return content_;
}

bool ChatReportMessageBubble::hasTranslatableText(const QString& content) {
    if (content == ChatReportMessageBubbleContent::voiceMessagePlaceholder()) {
        return false;
    }
    return messageTextFactsFor(content)->hasReadableText();
}

// Leaves out the user's own tick while nobody else has ticked. If the user ticked, counts of ✅ 1
// and 👍 2 give just 👍 2, while ✅ 2 stays as 2 because someone else's tick is in it. If the user
// did not tick, the list comes back unchanged, even with ✅ 1.
QList<std::pair<QString, int>>
ChatReportMessageBubble::chipReactions(const QList<std::pair<QString, int>>& reactionCounts,
                                       const QSet<QString>& myReactions) {
    const QString tick = QString::fromUtf8(kBubbleTickEmoji);
    if (!myReactions.contains(tick)) {
        return reactionCounts;
    }
    QList<std::pair<QString, int>> chips;
    for (const auto& entry : reactionCounts) {
        if (entry.first == tick && entry.second == 1) {
            continue;
        }
        chips << entry;
    }
    return chips;
}

// The value 1 is a marker for deletion after reading, not a duration of one second, so it is
// tested before the general case. Other values, such as 3600, give the prefix followed by their
// long duration label.
QString ChatReportMessageBubble::tombstoneLabel(std::optional<int> autoDeleteSeconds,
                                                const QWidget* context) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    if (!autoDeleteSeconds) {
        return texts.conversationTexts().bubble_message_deleted();
    }
    if (*autoDeleteSeconds == 1) {
        return texts.conversationTexts().bubble_message_deleted_after_seen();
    }
    return texts.conversationTexts().bubble_message_deleted_after() +
           expiryLongLabel(texts, *autoDeleteSeconds);
}

// Having been seen outweighs the status: a message still marked as sending with seenCount 2 gives
// true, a failed one with seenCount 0 gives false, and a delivered one with 0 gives true.
bool ChatReportMessageBubble::showsReadReceipt(const ChatMessage& message) {
    if (message.seenCount >= 1) {
        return true;
    }
    return message.status != MessageStatus::sending && message.status != MessageStatus::failed;
}

void ChatReportMessageBubble::copyMessage() {
    if (content_) {
        content_->copyMessage(translation_.value_or(TextTranslationView{}));
    }
}

// Assigning over the old subscriptions replaces them, so this can be run again whenever the
// message changes. The id and text are captured by value and stay those of the message subscribed
// for.
void ChatReportMessageBubble::listenToProviders() {
    const QString id = params_.message.id;
    const QString text = params_.message.content;
    subscriptions_->translation = container_.listen(
        textTranslationProvider, [this, id, text](const TextTranslationState& state) {
            // Only this message's view matters; other messages' translations leave it alone.
            const TextTranslationView view = state.viewFor(text, id);
            if (translation_ && *translation_ == view) {
                return;
            }
            applyTranslationView(view);
        });
    // Stored directly and not through applyTranslationView(), which would rebuild at once: the
    // constructor builds right after this call, and setParams() still has to choose its own way of
    // updating.
    translation_ = container_.read(textTranslationProvider).state().viewFor(text, id);

    // Dropped before the test below, so that a row going from an expiring message to a lasting one
    // does not keep listening for the old id.
    subscriptions_->expiry = ProviderSubscription();
    if (params_.message.autoDeleteSeconds && !params_.slug.isEmpty()) {
        subscriptions_->expiry =
            container_.listen(messageExpiryNotifierProvider(params_.slug),
                              [this, id](const MessageExpiryState& state) {
                                  // A clock that starts or changes only touches the painted chip,
                                  // with no rebuild. Without a chip the update is let go, because
                                  // attachRowLayout() reads the clock again when it attaches a
                                  // layout.
                                  const std::optional<ExpiringMessage> clock = state.clockFor(id);
                                  if (MessageExpiryElement* expiry = expiryChip()) {
                                      expiry->setClock(clock);
                                  }
                              });
    }
}

// A translation can change the text and bring or remove the footer under it, so the whole tree is
// built again; content_ is carried over with its controls.
void ChatReportMessageBubble::applyTranslationView(const TextTranslationView& view) {
    translation_ = view;
    rebuild();
}

bool ChatReportMessageBubble::hoverLayout() const {
    return ScreenSizeUtil::hasHoverActions(this);
}

// The share of the window a bubble may take, cut down to whole pixels. In a desktop-size window
// 1440 wide that is 432 for reading and 720 while editing; in a smaller one 400 wide, 280 and 340.
// The window's width is used, not the row's, which is why resizeEvent() watches the former.
int ChatReportMessageBubble::maximumWidth() const {
    const double width = ScreenSizeUtil::getScreenWidth(this);
    if (ScreenSizeUtil::isDesktopSize(this)) {
        return int(width * (params_.isEditing ? 0.5 : 0.3));
    }
    return int(width * (params_.isEditing ? 0.85 : 0.7));
}

bool ChatReportMessageBubble::showQuickReact() const {
    return params_.onQuickTick && !params_.message.isMe && !params_.selection;
}

// This is about the sender line placed with addFooterItem(), not the row of chips, time and
// receipt that Part::footer stands for. A bubble can have either without the other.
bool ChatReportMessageBubble::showsFooter() const {
    return params_.showAvatar && !params_.message.senderName.isEmpty();
}

bool ChatReportMessageBubble::canReact() const {
    return !params_.message.isMe;
}

// Takes the old tree down in a fixed order and builds one of three new ones. Everything pointing
// into the old frame is cleared before dropFrame(), so no pointer or layout is left holding
// controls that are going away.
void ChatReportMessageBubble::rebuild() {
    // Recorded before building: takeRowLayout() uses the width in its cache key, and the resize
    // and look handlers compare against these three to tell whether a rebuild is still due.
    builtForWidth_ = int(ScreenSizeUtil::getScreenWidth(this));
    builtDark_ = ThemeController::themeOf(this).isDark();
    builtFont_ = font();
    if (content_) {
        // Out of the old tree before it goes; its controls move to the next one.
        content_->leaveHost();
    }
    menuButtonKey_.clear();
    // The layout is detached first because the cache may keep it alive past the reset; it must not
    // go on pointing at hosts that are about to be dropped.
    if (rowLayout_) {
        rowLayout_->attach(nullptr, nullptr, nullptr, nullptr);
        rowLayout_.reset();
        dropReceiptCard();
    }
    reactButtonKey_.clear();
    tickBadgeKey_.clear();
    hoverSlot_.clear();
    sideSlotDeferred_ = false;
    // Only takeRowLayout() fills this again, and only for a disc that opens a profile, so a tap
    // cannot open the previous sender's page.
    avatarTapArgs_.reset();
    // The old frame goes before the new one's controls are made in the row.
    dropFrame();
    if (params_.message.messageType == MessageType::system) {
        setBare(buildSystemEvent());
    } else if (params_.message.isDeleted) {
        buildDeletedTombstone();
    } else {
        buildBubble();
    }
    built_ = true;
    // The list measures the row as soon as it has its message.
    showPlaced();
    // host() tells whether this build placed the content. leaveHost() above emptied it, so it is
    // set again only if buildBubbleColumn() ran.
    if (content_ && !content_->host()) {
        // The new tree has no content (a tombstone, a system line): its controls go with the
        // old one.
        delete content_.data();
    }
    // A message on its way is drawn at half opacity. The effect is made only if there is none, so
    // repeated rebuilds while sending keep the same one; setting a null effect later deletes it.
    // System lines and tombstones are left at full opacity whatever their status.
    const bool sending = params_.message.status == MessageStatus::sending &&
                         params_.message.messageType != MessageType::system &&
                         !params_.message.isDeleted;
    if (sending && !graphicsEffect()) {
        auto* opacity = new QGraphicsOpacityEffect(this);
        opacity->setOpacity(0.5);
        setGraphicsEffect(opacity);
    } else if (!sending && graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
}

QWidget* ChatReportMessageBubble::buildSystemEvent() {
    return new ChatSystemEventWidget(container_, params_.message);
}

// A deleted message keeps the frame and the sender line but has no content, footer, badge or
// actions. The frame has to be set before contentColumn() is used, and the row layout taken before
// its sender item is asked for.
void ChatReportMessageBubble::buildDeletedTombstone() {
    const ChatMessage& message = params_.message;
    const bool isMe = message.isMe;
    // Painted by the shell: the bin and the italic words, 6 px apart, as the controls it
    // replaces laid them out.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor muted = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
    row->addItem(new MessageIconElement(QStringLiteral("tombstoneIcon"),
                                        QStringLiteral("assets/svgs/trash_icon.svg"), QSize(14, 14),
                                        muted));
    QFont italic = font();
    italic.setItalic(true);
    row->addItem(new BubbleBoxText(QStringLiteral("tombstoneLabel"),
                                   tombstoneLabel(message.autoDeleteSeconds, this), italic,
                                   logicalDpiY(), muted));

    MessageBubbleShell::Inputs inputs;
    inputs.isMe = isMe;
    const double screen = ScreenSizeUtil::getScreenWidth(this);
    // The same shares as maximumWidth() gives outside editing, used even if isEditing is set.
    inputs.constraints = int(screen * (ScreenSizeUtil::isDesktopSize(this) ? 0.3 : 0.7));
    inputs.outerPadding = QMargins(0, 0, 0, showsFooter() ? 16 : 2);
    // Own bubbles keep 8 px more from the edge, where the selection slot would be.
    inputs.margin = isMe ? QMargins(0, 0, 38, 0) : QMargins(40, 0, 0, 0);
    setFrame(std::move(inputs));
    contentColumn()->addLayout(row);
    // No footer is asked for, so the chips, time, receipt and expiry clock are left out; a layout
    // is still needed, since attachRowLayout() dereferences it.
    takeRowLayout(false, 0);
    if (showsFooter()) {
        addFooterItem(MessageRowLayout::item(rowLayout_, MessageRowLayout::Part::sender));
    }
    attachRowLayout(nullptr, nullptr);
}

// Works in dependent steps: the slots and badge go into the inputs, setFrame() consumes those and
// provides the column, takeRowLayout() supplies the sender, footer and comment items, and the
// column is filled last. Selecting and editing each switch parts off along the way.
void ChatReportMessageBubble::buildBubble() {
    const ChatMessage& message = params_.message;
    const bool isMe = message.isMe;
    const bool selecting = params_.selection.has_value();
    const bool editing = params_.isEditing;
    const bool tick = showQuickReact() && !editing;
    const int width = maximumWidth();
    const QColor error = ThemeController::themeOf(this).colorScheme.error;

    MessageBubbleShell::Inputs inputs;
    inputs.isMe = isMe;
    // Editing wins over being selected. An unselected bubble sets no colour here and keeps the
    // default of the inputs.
    if (editing) {
        inputs.color = QColor(Qt::transparent);
    } else if (selecting && params_.selection->isSelected) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        inputs.color = theme.isDark() ? theme.colorScheme.surfaceContainerHighest()
                                      : QColor::fromRgba(0xFFBCC3FF);
    }
    inputs.constraints = width;
    inputs.outerPadding = QMargins(0, 0, 0, params_.showAvatar ? 20 : 2);
    // The margins match the widths buildSelectionSlot() uses, 38 for own messages and 40 for
    // others, on the side where that slot goes. While selecting, the slot takes that room instead;
    // change one pair of numbers and the other has to follow.
    if (!selecting) {
        // Own bubbles keep 8 px more from the edge, where the selection slot would be.
        inputs.margin = isMe ? QMargins(0, 0, 38, 0) : QMargins(40, 0, 0, 0);
    }
    QWidget* sideSlot = buildSideSlot();
    QWidget* selectionSlot = buildSelectionSlot();
    if (isMe) {
        inputs.leading = sideSlot;
        inputs.trailing = selectionSlot;
    } else {
        inputs.leading = selectionSlot;
        inputs.trailing = sideSlot;
    }
    // The first match wins, so a bubble gets either the lobed shape with its badge, the error
    // outline or the highlight outline, never two of them.
    if (tick) {
        // showQuickReact() turns own messages down, so isMe is false throughout this branch: the
        // corners are those of a received message and the lobe is not on the left.
        ReactionLobeBubbleBorder shape;
        shape.borderRadius = MessageBubbleShell::cornersFor(isMe);
        shape.lobeRadius = 16;
        shape.lobeInset = 10;
        shape.lobeOnLeft = isMe;
        shape.filletRadius = 11;
        inputs.shape = shape;
        inputs.badge = buildTickBadge();
        inputs.badgeGutter = 32;
    } else if (isFailedUnsentMessage(message)) {
        inputs.border = BubbleOutline{error, 1.5};
    } else if (params_.isHighlighted) {
        inputs.border = BubbleOutline{appColors(this).highlight, 1};
    }
    // The two gestures exclude each other: outside selection a long press is passed on, and while
    // selecting a tap toggles. A gesture without a handler is left unset.
    if (!selecting) {
        if (params_.onLongPress) {
            inputs.onLongPress = relay(&Params::onLongPress);
        }
    } else {
        if (params_.selection->onToggle) {
            inputs.onTap = relaySelectionToggle();
        }
    }
    setFrame(std::move(inputs));
    takeRowLayout(!editing, width + 40);
    if (showsFooter()) {
        // Has to come after takeRowLayout(), whose inputs say whether a widget is wanted, and
        // before attachRowLayout(), which finds the widget by its object name. That lookup is why
        // the result is not kept here.
        buildSenderWidget(this);
        addFooterItem(MessageRowLayout::item(rowLayout_, MessageRowLayout::Part::sender));
    }
    if (selecting) {
        // Links, images and files inside do nothing while selecting: the tap toggles.
        auto* column = new MessageElementPane(this);
        column->setObjectName(QStringLiteral("bubbleColumn"));
        // The attribute covers the pane's children as well, so clicks on them reach the bubble
        // beneath and its onTap.
        column->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        contentColumn()->addWidget(column);
        buildBubbleColumn(layout, column);
    } else {
        // Straight into the box: a container per bubble costs a control to polish, show, lay
        // out and paint for nothing.
        buildBubbleColumn(contentColumn(), this);
    }
}

// Fills the column from top to bottom: forwarded mark, content, footer, failure mark, translation
// footer, comments. `column` is the control that paints the drawn items and parents the real ones:
// the bubble itself, or the pane while selecting.
void ChatReportMessageBubble::buildBubbleColumn(QVBoxLayout* layout, QWidget* column) {
    const ChatMessage& message = params_.message;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    layout->setSpacing(columnSpacingPx);
    const TextTranslationView view = translation_.value_or(TextTranslationView{});

    if (!params_.isEditing && message.wasForwarded) {
        // Painted by the column's control, as the row's other marks: an arrow (the reply arrow
        // turned to point forward) and an italic word.
        const QColor greyColor = appColors(this).mutedText;
        layout->addLayout(markRow(column, QStringLiteral("forwardedArrow"),
                                  QStringLiteral("assets/svgs/forward_icon.svg"), greyColor,
                                  QStringLiteral("forwardedText"),
                                  texts.conversationTexts().bubble_forwarded(), true));
    }
    // The quote of a reply is the content's first part.
    if (!content_) {
        content_ = new ChatReportMessageBubbleContent(container_, this);
        content_->setObjectName(QStringLiteral("bubbleContent"));
    }
    // Given its inputs out of any host, then built once where it stands.
    content_->setInputs(params_, message.isMe, view);
    content_->placeIn(layout, column);
    // While editing, only the content is shown. The row layout was taken without a footer, so it
    // is attached with no footer host, and the sender line still gets its actions and picture.
    if (params_.isEditing) {
        attachRowLayout(nullptr, nullptr);
        return;
    }
    // The footer's control (the shell, or the column while selecting) draws the row layout's
    // chips, marks, time and receipt.
    layout->addItem(MessageRowLayout::item(rowLayout_, MessageRowLayout::Part::footer));
    if (message.status == MessageStatus::failed) {
        const QColor red = ThemeController::themeOf(this).colorScheme.error;
        layout->addLayout(markRow(column, QStringLiteral("messageFailedIcon"),
                                  QStringLiteral("assets/svgs/warning_icon.svg"), red,
                                  QStringLiteral("messageFailed"),
                                  texts.conversationTexts().bubble_message_failed(), false));
    }
    // Shown as soon as a translation is pending, before there is any text, and kept afterwards so
    // the reader can switch between original and translation.
    if (view.translation || view.pending) {
        const QString id = message.id;
        layout->addWidget(new TranslatedMessageFooter(
            view.showingOriginal,
            [this, id] { container_.read(textTranslationProvider).toggleOriginal(id); },
            params_.onChangeTranslationLanguage ? relay(&Params::onChangeTranslationLanguage)
                                                : Callback(),
            view.pending, column));
    }
    if (rowLayout_->has(MessageRowLayout::Part::comments)) {
        layout->addItem(MessageRowLayout::item(rowLayout_, MessageRowLayout::Part::comments));
    }
    // Attached last, once the footer and comment items are in `layout`, with the control that
    // draws them as host.
    attachRowLayout(column, layout);
}

// Fetches the row layout from the cache or makes and keeps a new one. Needs builtForWidth_ to be
// current, as it is part of the key: the same message at another width is a separate entry.
void ChatReportMessageBubble::takeRowLayout(bool footer, int senderRoom) {
    const ChatMessage& message = params_.message;
    MessageRowLayout::Inputs inputs;
    inputs.footer = footer;
    inputs.sender = showsFooter();
    inputs.senderRoom = senderRoom;
    // A profile opens from someone else's message only, outside selection, and needs a slug. With
    // hover that takes a real avatar widget, without it the painted disc takes the tap; the two
    // flags below are never both true.
    const bool opensProfile = params_.enableProfilePreview && !params_.selection && !message.isMe &&
                              !params_.slug.isEmpty();
    inputs.senderWidget = opensProfile && hoverLayout();
    inputs.discOpensProfile = opensProfile && !hoverLayout();
    // For the receipt to be laid out an own message must have been seen by at least one person:
    // with seenCount 0 there is none, even if it was delivered.
    inputs.receipt = footer && message.isMe && showsReadReceipt(message) && message.seenCount >= 1;
    // Read now so that the clock counts in the revision and a newly made layout starts with it.
    if (footer && message.autoDeleteSeconds && !params_.slug.isEmpty()) {
        inputs.clock = container_.read(messageExpiryNotifierProvider(params_.slug))
                           .state()
                           .clockFor(message.id);
    }
    const MessageRowLayout::Key key{message.id, MessageRowLayout::revisionOf(params_, inputs, this),
                                    builtForWidth_};
    rowLayout_ = MessageRowLayout::cached(key);
    if (!rowLayout_) {
        rowLayout_ = std::make_shared<MessageRowLayout>(container_, params_, inputs, this);
        MessageRowLayout::keep(key, rowLayout_);
    }
    if (inputs.discOpensProfile) {
        avatarTapArgs_ =
            ProfileQuickViewArgs{params_.slug, params_.isExternalEnabled, message.senderId,
                                 message.senderName, message.senderAvatar};
    }
}

// Joins a layout, new or from the cache, to this bubble's controls. The actions are set on each
// attach because a kept layout may still carry those of the bubble that used it before. Needs
// rowLayout_ to be set.
void ChatReportMessageBubble::attachRowLayout(QWidget* footerHost, QLayout* footerLayout) {
    MessageRowLayout& layout = *rowLayout_;
    QWidget* senderWidget =
        findChild<QWidget*>(QStringLiteral("senderProfilePreview"), Qt::FindDirectChildrenOnly);
    layout.attach(footerHost, footerLayout, this, senderWidget);
    layout.actions().react = relay(&Params::onReact);
    layout.actions().openComments = relay(&Params::onOpenComments);
    // The cache can hold the layout longer than the bubble lives, so its actions keep a guarded
    // pointer and do nothing once the bubble is gone.
    QPointer<ChatReportMessageBubble> self(this);
    layout.actions().receipt = [self](SeenByReceipt::Reach reach) {
        if (self) {
            self->reachReceipt(reach);
        }
    };
    layout.actions().openProfile = [self] {
        if (self) {
            self->openProfilePage();
        }
    };
    if (MessageExpiryElement* expiry = layout.expiry(); expiry && !params_.slug.isEmpty()) {
        // A kept layout's clock may have started since.
        expiry->setClock(container_.read(messageExpiryNotifierProvider(params_.slug))
                             .state()
                             .clockFor(params_.message.id));
    }
    // The static parts draw from the layout's pictures.
    const std::weak_ptr<MessageRowLayout> kept = rowLayout_;
    // The painters hold the layout weakly, so a host's picture does not keep a dropped layout
    // alive. If it is gone, nothing is painted and an empty list is returned.
    const auto pictureFor = [kept](const QWidget* host) {
        return [kept, host](QPainter& painter, const QRect& dirty,
                            const std::vector<const MessageLayoutElement*>& live) {
            const std::shared_ptr<MessageRowLayout> layout = kept.lock();
            return layout ? layout->paintPicture(painter, host, dirty, live)
                          : std::vector<const MessageLayoutElement*>();
        };
    };
    elementHost().setPicture(pictureFor(this));
    // Only the pane used while selecting is a second host. For the bubble itself or a null host
    // the cast gives null, and the picture set above is enough.
    if (auto* pane = qobject_cast<MessageElementPane*>(footerHost)) {
        pane->elementHost().setPicture(pictureFor(pane));
    }
}

// This and the accessors below give null while no row layout is held, as for a system line;
// otherwise the layout answers, so callers must test the result.
ReactionChipRow* ChatReportMessageBubble::reactionChips() const {
    return rowLayout_ ? rowLayout_->chips() : nullptr;
}

MessageIconElement* ChatReportMessageBubble::readMark() const {
    return rowLayout_ ? rowLayout_->readMark() : nullptr;
}

MessageLinkElement* ChatReportMessageBubble::commentsLink() const {
    return rowLayout_ ? rowLayout_->commentsLink() : nullptr;
}

MessageExpiryElement* ChatReportMessageBubble::expiryChip() const {
    return rowLayout_ ? rowLayout_->expiry() : nullptr;
}

SeenByReceipt* ChatReportMessageBubble::seenByReceipt() const {
    return rowLayout_ ? rowLayout_->receipt() : nullptr;
}

SeenByTooltip* ChatReportMessageBubble::seenByCard() const {
    return receiptCard_.data();
}

// Passes pointer and press events on the painted receipt to its card, making the card on first
// need. It does nothing without a receipt or a control that draws it.
void ChatReportMessageBubble::reachReceipt(SeenByReceipt::Reach reach) {
    SeenByReceipt* receipt = rowLayout_ ? rowLayout_->receipt() : nullptr;
    QWidget* host = rowLayout_ ? rowLayout_->footerHost() : nullptr;
    if (!receipt || !host) {
        return;
    }
    // A card belongs to the control it was opened over. When the footer has moved to another host,
    // say on entering selection, the old card is replaced, but only by an event that opens one.
    if (!receiptCard_ || receiptCard_->parentWidget() != host) {
        if (reach != SeenByReceipt::Reach::pointerOn && reach != SeenByReceipt::Reach::pressed) {
            // Nothing open to close.
            return;
        }
        dropReceiptCard();
        const ChatMessage& message = params_.message;
        // The card gets the facts as they are at opening, which is why relayFooter() and rebuild()
        // drop it instead of updating it.
        SeenByTooltip::Facts facts{message.seenBy,    message.unseenBy,    message.reactions,
                                   message.seenCount, message.unseenCount, message.reactsCount};
        receiptCard_ = SeenByTooltip::overPainted(container_, std::move(facts), host, this);
    }
    receiptCard_->reach(reach, receipt->rect);
}

void ChatReportMessageBubble::dropReceiptCard() {
    if (SeenByTooltip* card = receiptCard_.data()) {
        // Later: the change may come from inside it.
        card->hardHide();
        card->hide();
        card->deleteLater();
    }
    // Cleared at once although deletion waits for the event loop, so that the next reach makes a
    // new card and does not use the one on its way out.
    receiptCard_.clear();
}

// Gives null when the sender is painted, which is the usual case outside hover layouts. Otherwise
// the avatar is wrapped in a popover that becomes a direct child of the shell, where
// attachRowLayout() looks for it.
QWidget* ChatReportMessageBubble::buildSenderWidget(QWidget* shell) {
    if (!rowLayout_->inputs().senderWidget) {
        return nullptr;
    }
    // The card opens on hovering a control of its own, which stays a widget.
    const ChatMessage& message = params_.message;
    // The avatar takes a radius, so the side from the row's look is halved; a side of 18 gives
    // 9.0.
    const int side = MessageRowLook::of(shell).meta.nameAvatarSide;
    auto* avatar = new CommonCachedAvatar(container_, message.senderAvatar.value_or(QString()),
                                          side / 2.0, message.senderName);
    avatar->setObjectName(QStringLiteral("senderAvatar"));
    const ProfileQuickViewArgs profile{params_.slug, params_.isExternalEnabled, message.senderId,
                                       message.senderName, message.senderAvatar};
    HoverPopoverOptions options;
    options.maxWidth = kProfilePreviewWidth;
    // Keyboard users open the card from the avatar's own Tab stop.
    options.tabStop = true;
    auto* popover = new CommonRichTooltip(new ProfileQuickViewCard(profile), avatar, options);
    popover->setObjectName(QStringLiteral("senderProfilePreview"));
    popover->setTimeSource(&container_.timeSource());
    // setParent() hides a widget in Qt, so the show() below is needed for it to appear.
    popover->setParent(shell);
    popover->show();
    return popover;
}

// Answers in the bubble's coordinates for both kinds of avatar: the painted disc's own rect, or
// the widget's corner mapped up from inside its popover. The result is an empty rect if there is
// neither.
QRect ChatReportMessageBubble::senderAvatarRect() const {
    const MessageAvatarDisc* disc = rowLayout_ ? rowLayout_->senderDisc() : nullptr;
    if (disc && framed()) {
        return disc->rect;
    }
    const auto* avatar = findChild<QWidget*>(QStringLiteral("senderAvatar"));
    return avatar ? QRect(avatar->mapTo(this, QPoint()), avatar->size()) : QRect();
}

// Does nothing without a navigator or without arguments; the latter are there only if
// takeRowLayout() found that the disc opens a profile.
void ChatReportMessageBubble::openProfilePage() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !avatarTapArgs_) {
        return;
    }
    navigator->push(new PageRoute(new ProfileQuickViewPage(*avatarTapArgs_),
                                  QStringLiteral("profile-quick-view")));
}

QWidget* ChatReportMessageBubble::buildTickBadge() {
    const bool ticked = params_.myReactions.contains(QString::fromUtf8(kBubbleTickEmoji));
    const Callback onTick = relay(&Params::onQuickTick);
    const PointCallback onReactors =
        params_.onShowReactors ? relay(&Params::onShowReactors) : PointCallback();
    auto* badge = new MessageTickBadge(
        ticked, [onTick] { onTick(); },
        onReactors ? std::function<void(QPoint)>([this, onReactors](QPoint) {
            // The point handed in is ignored: the list of reactors is anchored to the middle of
            // the badge. The badge is looked up through tickBadgeKey_ at call time, so one that is
            // hidden or already replaced gives no call.
            if (const std::optional<QPoint> centre = centerOf(tickBadgeKey_)) {
                onReactors(*centre);
            }
        })
                   : std::function<void(QPoint)>());
    // Named for screen readers as the action it stands for.
    badge->setAccessibleName(AppLocalizations::orEnglish(this).conversationTexts().action_react() +
                             QStringLiteral(" ✅"));
    tickBadgeKey_ = badge;
    return badge;
}

QWidget* ChatReportMessageBubble::buildSelectionSlot() {
    if (!params_.selection) {
        return nullptr;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("selectionSlot"));
    box->setFixedWidth(params_.message.isMe ? 38 : 40);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Without a handler the box gets an empty Callback. relaySelectionToggle() gives a callable
    // that is set even when onToggle is empty, so passing it regardless would hide that there is
    // nothing to toggle.
    auto* check =
        new CommonCheckBox(params_.selection->isSelected,
                           params_.selection->onToggle ? relaySelectionToggle() : Callback());
    check->setObjectName(QStringLiteral("selectionCheckBox"));
    row->addWidget(check);
    row->addStretch(1);
    return box;
}

// The centre in global coordinates, or nothing if the target is null, hidden or without width. A
// 30 by 21 control at global (100, 200) gives (115, 210), as the halves are cut to whole pixels.
std::optional<QPoint> ChatReportMessageBubble::centerOf(const QWidget* target) {
    if (!target || !target->isVisible() || target->width() <= 0) {
        return std::nullopt;
    }
    return target->mapToGlobal(QPoint(0, 0)) + QPoint(target->width() / 2, target->height() / 2);
}

void ChatReportMessageBubble::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Selecting and editing keep the actions away, since both give the row another use.
    if (hoverLayout() && !params_.isEditing && !params_.selection) {
        setHovered(true);
    }
}

void ChatReportMessageBubble::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // While the menu is open the pointer may travel to it; while the keyboard works the
    // actions, the pointer going elsewhere does not take them away.
    if (!popupOpen_ && !keyboardActive_) {
        setHovered(false);
    }
}

// The side slot is shown and filled before hoverSlot_ is tested, so the actions are in place when
// it becomes visible. Leaving only hides the slot.
void ChatReportMessageBubble::setHovered(bool hovered) {
    hovered_ = hovered;
    if (hovered_) {
        showSideSlot();
        fillHoverSlot();
    }
    if (hoverSlot_) {
        hoverSlot_->setVisible(hovered_);
    }
}

void ChatReportMessageBubble::resizeEvent(QResizeEvent* event) {
    // The rebuild is queued because it drops the frame, which must not happen while that frame is
    // still being resized. The width is checked again on arrival: several resizes may queue
    // several calls, and once the first has updated builtForWidth_ the rest find it equal. A row
    // that changes size within an unchanged window is not rebuilt.
    MessageBubbleShell::resizeEvent(event);
    // Widths follow the window; rebuild only when the window's width changed.
    if (int(ScreenSizeUtil::getScreenWidth(this)) != builtForWidth_) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (int(ScreenSizeUtil::getScreenWidth(this)) != builtForWidth_) {
                    rebuild();
                }
            },
            Qt::QueuedConnection);
    }
}

void ChatReportMessageBubble::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // New words need new controls and a new measure, so the rebuild happens at once and without
    // comparing anything.
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        followLook();
    }
}

// Gathers a burst of palette and font events into one queued check. A theme switch that sends both
// gives one rebuild, and an event that leaves both the dark setting and the font as built gives
// none.
void ChatReportMessageBubble::followLook() {
    if (lookRebuildQueued_) {
        return;
    }
    lookRebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before rebuild(), so that a look change arriving during it can queue another
            // check.
            lookRebuildQueued_ = false;
            if (ThemeController::themeOf(this).isDark() != builtDark_ || font() != builtFont_) {
                rebuild();
            }
        },
        Qt::QueuedConnection);
}
