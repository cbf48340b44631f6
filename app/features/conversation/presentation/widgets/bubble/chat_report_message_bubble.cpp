#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_svg.h"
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
#include "features/conversation/presentation/widgets/bubble/message_tick_badge.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"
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
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <array>
#include <tuple>

namespace {

constexpr char kBubbleTickEmoji[] = "✅";

// A conversation shows a few senders many times over, and eliding lays the whole name out:
// each name is elided once per look and room.
struct ElidedNameKey {
    QString name;
    QString font;
    int room;
    bool operator==(const ElidedNameKey&) const = default;
    friend size_t qHash(const ElidedNameKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.name, key.font, key.room);
    }
};

QString elidedSenderName(const QString& name, const QFont& font, int room) {
    static KeptCache<ElidedNameKey, QString> elided(512);
    const ElidedNameKey key{name, font.key(), room};
    if (const QString* found = elided.find(key)) {
        return *found;
    }
    return elided.keep(key, QFontMetrics(font).elidedText(name, Qt::ElideRight, room));
}

QLabel* bubbleLabel(const QString& text, const QString& objectName, QWidget* parent) {
    auto* label = new BubbleTextLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

// Font and colour set directly: every row shows these labels, and a style sheet per label
// costs a style of its own at every build.
void styleBubbleLabel(QLabel* label, const QColor& color, std::optional<int> pixelSize,
                      std::optional<int> pointSize = std::nullopt, bool semiBold = false) {
    QFont font = label->font();
    if (pixelSize) {
        font.setPixelSize(*pixelSize);
    }
    if (pointSize) {
        font.setPointSize(*pointSize);
    }
    if (semiBold) {
        font.setWeight(QFont::DemiBold);
    }
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// The bubble's narrowed provider reads; closed and reopened when the message id changes.
class ChatReportMessageBubble::ChatReportMessageBubbleSubscriptions {
public:
    ProviderSubscription translation;
    ProviderSubscription expiry;
};

ChatReportMessageBubble::ChatReportMessageBubble(ProviderContainer& container, Params params,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), params_(std::move(params)),
      subscriptions_(std::make_unique<ChatReportMessageBubbleSubscriptions>()) {
    setObjectName(QStringLiteral("chatReportMessageBubble"));
    setAttribute(Qt::WA_Hover);
    // A row never gets less height than its message needs.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    listenToProviders();
    rebuild();
}

ChatReportMessageBubble::~ChatReportMessageBubble() {
    // A menu never outlives its bubble.
    removePopupOverlay();
}

void ChatReportMessageBubble::setParams(Params params) {
    const bool keyChanged = params.message.id != params_.message.id ||
                            params.message.content != params_.message.content ||
                            params.slug != params_.slug ||
                            params.message.autoDeleteSeconds != params_.message.autoDeleteSeconds;
    const bool shapeKept = body_ && sameShape(params, params_);
    const bool reactionsOnly = !shapeKept && footerRow_ && onlyReactionsDiffer(params_, params);
    params_ = std::move(params);
    if (keyChanged) {
        listenToProviders();
    }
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
    if (reactionsOnly) {
        // A reaction came or went: only the footer row shows reactions, so only it is built
        // again and the frame, quote and text stay as drawn.
        content_->setInputs(params_, params_.message.isMe,
                            translation_.value_or(TextTranslationView{}));
        replaceFooterRow();
        return;
    }
    rebuild();
}

bool ChatReportMessageBubble::onlyReactionsDiffer(const Params& current, const Params& next) {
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

void ChatReportMessageBubble::replaceFooterRow() {
    QHBoxLayout* row = footerRow_;
    QWidget* parent = row->parentWidget();
    QList<QWidget*> old;
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            old.append(widget);
        }
        delete item;
    }
    fillFooterRow(row, parent);
    for (int i = 0; i < row->count(); ++i) {
        if (QWidget* widget = row->itemAt(i)->widget()) {
            widget->show();
        }
    }
    // Deleted later: a chip's own click may have brought the change. Out of the bubble at
    // once, so nothing finds its controls meanwhile.
    for (QWidget* widget : old) {
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
}

bool ChatReportMessageBubble::sameShape(const Params& a, const Params& b) {
    const auto set = [](const auto& callback) { return static_cast<bool>(callback); };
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
    const auto flags = [](const Params& p) {
        return std::tuple(p.isExternalEnabled, p.isEditing, p.isSavingEdit, p.showReplyAction,
                          p.showForward, p.showEdit, p.showEditHistory, p.allowImageEditing,
                          p.isReport, p.allowCopy, p.showExportMarkdown, p.showDelete,
                          p.showShareInfo, p.showPin, p.isPinned, p.isHighlighted, p.commentTotal,
                          p.showAvatar, p.enableProfilePreview);
    };
    const auto selection = [](const Params& p) {
        return std::pair(p.selection.has_value(), p.selection && p.selection->isSelected);
    };
    return a.message == b.message && a.slug == b.slug && a.conversationId == b.conversationId &&
           a.reactionCounts == b.reactionCounts && a.myReactions == b.myReactions &&
           flags(a) == flags(b) && selection(a) == selection(b) &&
           (!a.selection || set(a.selection->onToggle) == set(b.selection->onToggle)) &&
           callbacks(a) == callbacks(b);
}

ChatReportMessageBubble::Callback ChatReportMessageBubble::relaySelectionToggle() {
    QPointer<ChatReportMessageBubble> self(this);
    return [self] {
        if (self && self->params_.selection && self->params_.selection->onToggle) {
            self->params_.selection->onToggle();
        }
    };
}

MessageBubbleShell* ChatReportMessageBubble::shell() const {
    return shell_;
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
    translation_ = container_.read(textTranslationProvider).state().viewFor(text, id);

    subscriptions_->expiry = ProviderSubscription();
    if (params_.message.autoDeleteSeconds && !params_.slug.isEmpty()) {
        subscriptions_->expiry = container_.listen(messageExpiryNotifierProvider(params_.slug),
                                                   [this, id](const MessageExpiryState& state) {
                                                       const std::optional<ExpiringMessage> clock =
                                                           state.clockFor(id);
                                                       if (expiry_) {
                                                           expiry_->setClock(clock);
                                                       }
                                                   });
    }
}

void ChatReportMessageBubble::applyTranslationView(const TextTranslationView& view) {
    translation_ = view;
    rebuild();
}

bool ChatReportMessageBubble::hoverLayout() const {
    return ScreenSizeUtil::hasHoverActions(this);
}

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

bool ChatReportMessageBubble::showsFooter() const {
    return params_.showAvatar && !params_.message.senderName.isEmpty();
}

bool ChatReportMessageBubble::canReact() const {
    return !params_.message.isMe;
}

void ChatReportMessageBubble::rebuild() {
    builtForWidth_ = int(ScreenSizeUtil::getScreenWidth(this));
    if (content_) {
        // Out of the old tree before it goes.
        content_->setParent(this);
        content_->hide();
    }
    menuButtonKey_.clear();
    footerRow_.clear();
    chipRow_ = nullptr;
    footerMark_ = nullptr;
    expiry_ = nullptr;
    commentsLink_ = nullptr;
    reactButtonKey_.clear();
    tickBadgeKey_.clear();
    hoverSlot_.clear();
    sideSlotDeferred_ = false;
    avatarTapArgs_.reset();
    senderDisc_ = nullptr;
    if (body_) {
        // Deleted later: the rebuild may run from a click inside the old tree. Out of the
        // bubble at once, so nothing finds the old controls meanwhile.
        root_->removeWidget(body_);
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    QWidget* next = nullptr;
    if (params_.message.messageType == MessageType::system) {
        next = buildSystemEvent();
    } else if (params_.message.isDeleted) {
        next = buildDeletedTombstone();
    } else {
        next = buildBubble();
    }
    body_ = next;
    root_->addWidget(next);
    if (params_.message.status == MessageStatus::sending &&
        params_.message.messageType != MessageType::system && !params_.message.isDeleted) {
        auto* opacity = new QGraphicsOpacityEffect(next);
        opacity->setOpacity(0.5);
        next->setGraphicsEffect(opacity);
    }
}

QWidget* ChatReportMessageBubble::buildSystemEvent() {
    return new ChatSystemEventWidget(container_, params_.message, this);
}

QWidget* ChatReportMessageBubble::buildDeletedTombstone() {
    const ChatMessage& message = params_.message;
    const bool isMe = message.isMe;
    auto* column = new QWidget;
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor muted = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/trash_icon.svg"), 14, 14, muted));
    auto* label = bubbleLabel(tombstoneLabel(message.autoDeleteSeconds, this),
                              QStringLiteral("tombstoneLabel"), column);
    label->setStyleSheet(QStringLiteral("font-style:italic;color:%1;").arg(muted.name()));
    row->addWidget(label);

    MessageBubbleShell::Inputs inputs;
    inputs.child = column;
    inputs.isMe = isMe;
    const double screen = ScreenSizeUtil::getScreenWidth(this);
    inputs.constraints = int(screen * (ScreenSizeUtil::isDesktopSize(this) ? 0.3 : 0.7));
    inputs.outerPadding = QMargins(0, 0, 0, showsFooter() ? 16 : 2);
    // Own bubbles keep 8 px more from the edge, where the selection slot would be.
    inputs.margin = isMe ? QMargins(0, 0, 38, 0) : QMargins(40, 0, 0, 0);
    auto* shell = new MessageBubbleShell(std::move(inputs), this);
    shell->setObjectName(QStringLiteral("tombstoneShell"));
    if (showsFooter()) {
        buildSenderFooter(shell->footerRow(), shell, false, 0);
    }
    shell_ = shell;
    return shell;
}

QWidget* ChatReportMessageBubble::buildBubble() {
    const ChatMessage& message = params_.message;
    const bool isMe = message.isMe;
    const bool selecting = params_.selection.has_value();
    const bool editing = params_.isEditing;
    const bool tick = showQuickReact() && !editing;
    const int width = maximumWidth();
    const QColor error = ThemeController::themeOf(this).colorScheme.error;

    MessageBubbleShell::Inputs inputs;
    inputs.isMe = isMe;
    if (editing) {
        inputs.color = QColor(Qt::transparent);
    } else if (selecting && params_.selection->isSelected) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        inputs.color = theme.isDark() ? theme.colorScheme.surfaceContainerHighest()
                                      : QColor::fromRgba(0xFFBCC3FF);
    }
    inputs.constraints = width;
    inputs.outerPadding = QMargins(0, 0, 0, params_.showAvatar ? 20 : 2);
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
    if (tick) {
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
    if (!selecting) {
        if (params_.onLongPress) {
            inputs.onLongPress = relay(&Params::onLongPress);
        }
    } else {
        if (params_.selection->onToggle) {
            inputs.onTap = relaySelectionToggle();
        }
    }
    auto* shell = new MessageBubbleShell(std::move(inputs), this);
    shell_ = shell;
    if (showsFooter()) {
        buildSenderFooter(shell->footerRow(), shell, true, width + 40);
    }
    if (selecting) {
        // Links, images and files inside do nothing while selecting: the tap toggles.
        auto* column = new MessageElementPane(shell->bubble());
        column->setObjectName(QStringLiteral("bubbleColumn"));
        column->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        shell->contentColumn()->addWidget(column);
        buildBubbleColumn(layout, column);
    } else {
        // Straight into the box: a container per bubble costs a control to polish, show, lay
        // out and paint for nothing.
        buildBubbleColumn(shell->contentColumn(), shell->bubble());
    }
    return shell;
}

void ChatReportMessageBubble::buildBubbleColumn(QVBoxLayout* layout, QWidget* column) {
    const ChatMessage& message = params_.message;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    layout->setSpacing(4);
    const TextTranslationView view = translation_.value_or(TextTranslationView{});

    if (!params_.isEditing && message.wasForwarded) {
        auto* forwarded = new QWidget(column);
        forwarded->setObjectName(QStringLiteral("forwardedLabel"));
        auto* row = new QHBoxLayout(forwarded);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        const QColor greyColor = appColors(this).mutedText;
        // The reply arrow turned to point forward.
        auto* arrow = new CommonSvg(QStringLiteral("assets/svgs/forward_icon.svg"), 14, 14,
                                    greyColor, forwarded);
        arrow->setObjectName(QStringLiteral("forwardedArrow"));
        auto* label = bubbleLabel(texts.conversationTexts().bubble_forwarded(),
                                  QStringLiteral("forwardedText"), forwarded);
        styleBubbleLabel(label, greyColor, 11);
        QFont italic = label->font();
        italic.setItalic(true);
        label->setFont(italic);
        row->addWidget(arrow);
        row->addWidget(label);
        row->addStretch(1);
        layout->addWidget(forwarded);
    }
    if (!params_.isEditing && message.replyTo) {
        const ChatMessage& quoted = *message.replyTo;
        layout->addWidget(new ReplyMessageWidget(
            container_, quoted.senderName, quoted.content, quoted.attachments,
            params_.onReplyQuoteTap ? relay(&Params::onReplyQuoteTap) : Callback(),
            replyQuoteMentionProfiles(quoted.mentions), column));
    }
    if (!content_) {
        content_ = new ChatReportMessageBubbleContent(container_, this);
        content_->setObjectName(QStringLiteral("bubbleContent"));
    }
    content_->setInputs(params_, message.isMe, view);
    content_->setParent(column);
    // Hidden only when kept from the previous tree; a new one shows with the column, without
    // a layout pass at a width nobody paints at.
    if (content_->isHidden()) {
        content_->show();
    }
    layout->addWidget(content_);
    if (params_.isEditing) {
        return;
    }
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(6);
    layout->addLayout(footer);
    fillFooterRow(footer, column);
    footerRow_ = footer;
    if (message.status == MessageStatus::failed) {
        auto* failed = new QWidget(column);
        failed->setObjectName(QStringLiteral("messageFailedRow"));
        auto* row = new QHBoxLayout(failed);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        const QColor red = ThemeController::themeOf(this).colorScheme.error;
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 14, 14, red));
        auto* label = bubbleLabel(texts.conversationTexts().bubble_message_failed(),
                                  QStringLiteral("messageFailed"), failed);
        label->setStyleSheet(QStringLiteral("color:%1;font-size:11px;").arg(red.name()));
        row->addWidget(label);
        row->addStretch(1);
        layout->addWidget(failed);
    }
    if (view.translation || view.pending) {
        const QString id = message.id;
        layout->addWidget(new TranslatedMessageFooter(
            view.showingOriginal,
            [this, id] { container_.read(textTranslationProvider).toggleOriginal(id); },
            params_.onChangeTranslationLanguage ? relay(&Params::onChangeTranslationLanguage)
                                                : Callback(),
            view.pending, column));
    }
    if (params_.commentTotal > 0) {
        const QString text =
            params_.commentTotal == 1
                ? texts.conversationTexts().bubble_show_one_reply()
                : texts.conversationTexts().bubble_show_replies().arg(params_.commentTotal);
        const Callback open = relay(&Params::onOpenComments);
        auto* comments = new MessageLinkElement(
            QStringLiteral("commentsLink"), text,
            [open] {
                if (open) {
                    open();
                }
            },
            MessageRowLook::of(column));
        layout->addItem(comments);
        commentsLink_ = comments;
    }
}

void ChatReportMessageBubble::fillFooterRow(QHBoxLayout* row, QWidget* footer) {
    const ChatMessage& message = params_.message;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const MessageRowLook& look = MessageRowLook::of(footer);
    const QList<std::pair<QString, int>> chips =
        chipReactions(params_.reactionCounts, params_.myReactions);
    chipRow_ = nullptr;
    footerMark_ = nullptr;
    expiry_ = nullptr;
    if (!chips.isEmpty()) {
        // While selecting, a chip reacts to nothing, as everything else inside the bubble.
        const bool reacts = params_.onReact && !params_.selection;
        auto* chipRow = new ReactionChipRow(
            chips, reacts ? relay(&Params::onReact) : std::function<void(QString)>(), message.isMe,
            buildReactionUsers(), look);
        row->addItem(chipRow);
        chipRow_ = chipRow;
    }
    row->addStretch(1);
    // The footer's control (the box, or the column while selecting) draws the marks and the
    // time itself.
    const auto addMark = [&](const QString& name, const QString& text) {
        row->addItem(
            new BubbleBoxText(name, text, look.meta.font, footer->logicalDpiY(), look.meta.text));
    };
    if (message.wasEdited) {
        addMark(QStringLiteral("editedMark"), texts.conversationTexts().bubble_edited());
    }
    if (message.autoDeleteSeconds) {
        std::optional<ExpiringMessage> clock;
        if (!params_.slug.isEmpty()) {
            clock = container_.read(messageExpiryNotifierProvider(params_.slug))
                        .state()
                        .clockFor(message.id);
        }
        auto* expiry = new MessageExpiryElement(container_, *message.autoDeleteSeconds, clock, look,
                                                footer, row);
        row->addItem(expiry);
        expiry_ = expiry;
    }
    addMark(QStringLiteral("clockTime"),
            UtilDateTimeParser::formatClockTimeAmPm(message.createdAt));
    if (message.isMe && showsReadReceipt(message)) {
        if (message.seenCount < 1) {
            // Before anyone else saw it: the read mark, or its empty place while sending.
            const bool sending = message.status == MessageStatus::sending;
            const int side = look.receipt.markSide;
            auto* mark = new MessageIconElement(
                sending ? QStringLiteral("readMarkPending") : QStringLiteral("readMark"),
                sending ? QString() : QStringLiteral("assets/svgs/message_read_icon.svg"),
                QSize(side, side), look.meta.readMark);
            row->addItem(mark);
            footerMark_ = mark;
        } else {
            row->addWidget(buildReceipt());
        }
    }
}

QWidget* ChatReportMessageBubble::buildReceipt() {
    const ChatMessage& message = params_.message;
    auto* avatars =
        new SeenByReceipt(container_, message.seenBy.isEmpty() ? nullptr : &message.seenBy.first(),
                          message.seenCount - 1);
    // The avatar is drawn: the receipt says whom it shows.
    QString seen = AppLocalizations::orEnglish(this).conversationTexts().bubble_seen_by();
    if (!message.seenBy.isEmpty() && !message.seenBy.first().name.isEmpty()) {
        seen += QLatin1Char(' ') + message.seenBy.first().name;
    }
    if (!avatars->countText().isEmpty()) {
        seen += QLatin1Char(' ') + avatars->countText();
    }
    avatars->setAccessibleName(seen);
    SeenByTooltip::Facts facts{message.seenBy,    message.unseenBy,    message.reactions,
                               message.seenCount, message.unseenCount, message.reactsCount};
    return new SeenByTooltip(container_, std::move(facts), avatars, this);
}

QHash<QString, QStringList> ChatReportMessageBubble::buildReactionUsers() const {
    QHash<QString, QStringList> users;
    for (const MessageReaction& reaction : params_.message.reactions) {
        users[reaction.type] << reaction.name.value_or(reaction.userId);
    }
    return users;
}

void ChatReportMessageBubble::buildSenderFooter(QHBoxLayout* row, QWidget* footer, bool elide,
                                                int width) {
    const ChatMessage& message = params_.message;
    const MessageRowLook& look = MessageRowLook::of(footer);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(look.meta.nameSpacing);
    if (message.isMe) {
        // The stretch makes the row take the whole width, whatever its alignment: it goes
        // before the avatar, which stays under the bubble's right end.
        row->addStretch(1);
        addSenderAvatar(row, footer);
        return;
    }
    addSenderAvatar(row, footer);
    // Drawn by the shell, as the box draws the time.
    const QFont& font = look.meta.nameFont;
    QString shown = message.senderName;
    int room = QWIDGETSIZE_MAX;
    if (elide && width > 40) {
        // The avatar and the gap take the other 40 px.
        room = width - 40;
        shown = elidedSenderName(message.senderName, font, room);
    }
    row->addItem(new BubbleBoxText(QStringLiteral("senderName"), shown, font, footer->logicalDpiY(),
                                   senderAvatarColor(message.senderName), room));
    row->addStretch(1);
}

void ChatReportMessageBubble::addSenderAvatar(QHBoxLayout* row, QWidget* footer) {
    const ChatMessage& message = params_.message;
    const int side = MessageRowLook::of(footer).meta.nameAvatarSide;
    const bool opensProfile = params_.enableProfilePreview && !params_.selection && !message.isMe &&
                              !params_.slug.isEmpty();
    if (opensProfile && hoverLayout()) {
        // The card opens on hovering a control of its own, which stays a widget.
        auto* avatar = new CommonCachedAvatar(container_, message.senderAvatar.value_or(QString()),
                                              side / 2.0, message.senderName);
        avatar->setObjectName(QStringLiteral("senderAvatar"));
        const ProfileQuickViewArgs profile{params_.slug, params_.isExternalEnabled,
                                           message.senderId, message.senderName,
                                           message.senderAvatar};
        HoverPopoverOptions options;
        options.maxWidth = kProfilePreviewWidth;
        // Keyboard users open the card from the avatar's own Tab stop.
        options.tabStop = true;
        auto* popover = new CommonRichTooltip(new ProfileQuickViewCard(profile), avatar, options);
        popover->setObjectName(QStringLiteral("senderProfilePreview"));
        popover->setTimeSource(&container_.timeSource());
        row->addWidget(popover);
        return;
    }
    // Drawn by the shell from the picture cache, through an avatar that is never shown.
    auto avatar = std::make_unique<CommonCachedAvatar>(
        container_, message.senderAvatar.value_or(QString()), side / 2.0, message.senderName);
    CommonCachedAvatar* picture = avatar.get();
    std::function<void()> open;
    if (opensProfile) {
        avatarTapArgs_ =
            ProfileQuickViewArgs{params_.slug, params_.isExternalEnabled, message.senderId,
                                 message.senderName, message.senderAvatar};
        QPointer<ChatReportMessageBubble> self(this);
        open = [self] {
            if (self) {
                self->openProfilePage();
            }
        };
    }
    auto* disc =
        new MessageAvatarDisc(picture, message.senderName, picture->sizeHint(), std::move(open));
    disc->keep(std::move(avatar));
    row->addItem(disc);
    senderDisc_ = disc;
    connect(picture, &CommonCachedAvatar::pictureChanged, footer,
            [footer, disc] { footer->update(disc->rect); });
}

QRect ChatReportMessageBubble::senderAvatarRect() const {
    if (senderDisc_ && shell_) {
        return QRect(shell_->mapTo(this, senderDisc_->rect.topLeft()), senderDisc_->rect.size());
    }
    const auto* avatar = findChild<QWidget*>(QStringLiteral("senderAvatar"));
    return avatar ? QRect(avatar->mapTo(this, QPoint()), avatar->size()) : QRect();
}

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
            if (const std::optional<QPoint> centre = centerOf(tickBadgeKey_)) {
                onReactors(*centre);
            }
        })
                   : std::function<void(QPoint)>());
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
    auto* check =
        new CommonCheckBox(params_.selection->isSelected,
                           params_.selection->onToggle ? relaySelectionToggle() : Callback());
    check->setObjectName(QStringLiteral("selectionCheckBox"));
    row->addWidget(check);
    row->addStretch(1);
    return box;
}

std::optional<QPoint> ChatReportMessageBubble::centerOf(const QWidget* target) {
    if (!target || !target->isVisible() || target->width() <= 0) {
        return std::nullopt;
    }
    return target->mapToGlobal(QPoint(0, 0)) + QPoint(target->width() / 2, target->height() / 2);
}

void ChatReportMessageBubble::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (hoverLayout() && !params_.isEditing && !params_.selection) {
        setHovered(true);
    }
}

void ChatReportMessageBubble::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // While the menu is open the pointer may travel to it.
    if (!popupOpen_) {
        setHovered(false);
    }
}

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
    QWidget::resizeEvent(event);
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
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}
