/*
 * Builds what surrounds a message's bubble (the sender's band, the footer and the link to the
 * comments) as light elements, and measures, places and draws them. The constructor makes the
 * elements; a host's box layout then holds an Item for a part, which passes size and geometry
 * calls on to hint(), minimum() and place(). attach() ties the layout to the widgets it is drawn
 * in, and paintPicture() draws settled bands from recorded images. Clicks go through a shared
 * Actions object read at click time, so a layout kept in the cache can serve another row once no
 * host holds it.
 */
#include "features/conversation/presentation/widgets/bubble/message_row_layout.h"

#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/kept_cache.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/util_date_time_parser.h"

#include <QFontMetrics>
#include <QLayout>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Running totals that nothing here resets, so a reader compares two readings. Footers are also
// counted on a relay, so they can outnumber the layouts made.
int madeLayouts = 0;
int laidOutFooters = 0;

// The cache holds a share of each layout: one dropped from it lives on while an Item or a row
// still holds it.
KeptCache<MessageRowLayout::Key, std::shared_ptr<MessageRowLayout>>& rowCache() {
    // About two windows of rows: scrolling back a little and a window built again find theirs.
    // Rows long gone are dropped, so a conversation left holds little (3 KB or so a row).
    static KeptCache<MessageRowLayout::Key, std::shared_ptr<MessageRowLayout>> cache(120);
    return cache;
}

// A conversation shows a few senders many times over, and eliding lays the whole name out:
// each name is elided once per look and room.
struct ElidedNameKey {
    QString name;
    QFont font;
    // The width in px the name may take. Another room is another entry, so a resized row elides
    // its name anew.
    int room;
    bool operator==(const ElidedNameKey&) const = default;
    // Mixes the same three fields that the defaulted comparison checks, so equal keys hash alike.
    // A field added to the key has to be added here too.
    friend size_t qHash(const ElidedNameKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.name, key.font, key.room);
    }
};

QString elidedSenderName(const QString& name, const QFont& font, int room) {
    static KeptCache<ElidedNameKey, QString> elided(512);
    const ElidedNameKey key{name, font, room};
    if (const QString* found = elided.find(key)) {
        return *found;
    }
    return elided.keep(key, QFontMetrics(font).elidedText(name, Qt::ElideRight, room));
}

// Groups the reactors by emoji in the order of the message's reactions, with the user id standing
// in for a missing name. Reactions of one type by Ann and by a nameless "u7" give that type the
// list "Ann", "u7".
QHash<QString, QStringList> reactionUsers(const ChatMessage& message) {
    QHash<QString, QStringList> users;
    for (const MessageReaction& reaction : message.reactions) {
        users[reaction.type] << reaction.name.value_or(reaction.userId);
    }
    return users;
}

bool sending(const ChatMessage& message) {
    return message.status == MessageStatus::sending;
}

} // namespace

// A part of the row in its host's box layout: sized as the box layout it replaces was, and
// placing the part's elements where that layout put them.
class MessageRowLayout::Item final : public MessageElementItem {
public:
    // The item shares ownership, so the layout stays alive as long as a box layout holds one of
    // its parts, even when the cache has dropped it.
    Item(std::shared_ptr<MessageRowLayout> layout, Part part)
        : layout_(std::move(layout)), part_(part) {}

    QSize sizeHint() const override { return layout_->hint(part_); }
    QSize minimumSize() const override { return layout_->minimum(part_); }
    QSize maximumSize() const override {
        return part_ == Part::comments ? layout_->comments_->maximumSize()
                                       : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The footer and the sender's band held a stretch, which made their rows (and the box)
    // expand across.
    Qt::Orientations expandingDirections() const override {
        return part_ == Part::comments ? Qt::Orientations() : Qt::Horizontal;
    }
    // The pointers belong to the layout. Those of the chips end sooner than the rest:
    // relayFooter() destroys the chip row and makes another, so a list gathered before it must be
    // gathered again.
    void appendElements(std::vector<MessageLayoutElement*>& into) override {
        const std::vector<MessageLayoutElement*> own = layout_->elements(part_);
        into.insert(into.end(), own.begin(), own.end());
    }

protected:
    void place(const QRect& rect) override { layout_->place(part_, rect); }

private:
    std::shared_ptr<MessageRowLayout> layout_;
    Part part_;
};

// The element callbacks capture `actions_`, not the layout, and look for their handler when
// clicked. Handlers can thus be replaced without building the elements again, and one that is not
// set makes the click do nothing. `actions_` must therefore exist before the first element is
// made.
MessageRowLayout::MessageRowLayout(ProviderContainer& container, const Params& params,
                                   const Inputs& inputs, const QWidget* context)
    : container_(container), actions_(std::make_shared<Actions>()), inputs_(inputs),
      isMe_(params.message.isMe) {
    ++madeLayouts;
    const ChatMessage& message = params.message;
    const MessageRowLook& look = MessageRowLook::of(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    nameSpacing_ = look.meta.nameSpacing;
    if (inputs_.footer) {
        buildFooter(params, context);
    }
    // A sender given as a widget takes the disc's place: hint() and place() then use the widget's
    // item instead.
    if (inputs_.sender && !inputs_.senderWidget) {
        const int side = look.meta.nameAvatarSide;
        std::shared_ptr<CommonCachedAvatar> avatar = MessageAvatarDisc::avatarFor(
            container_, message.senderAvatar.value_or(QString()), side / 2.0, message.senderName);
        // Taken before `avatar` is moved into the disc below, after which the local pointer is
        // empty.
        CommonCachedAvatar* picture = avatar.get();
        std::function<void()> open;
        if (inputs_.discOpensProfile) {
            open = [actions = actions_] {
                if (actions->openProfile) {
                    actions->openProfile();
                }
            };
        }
        disc_ = std::make_unique<MessageAvatarDisc>(picture, message.senderName,
                                                    picture->sizeHint(), std::move(open));
        disc_->keep(std::move(avatar));
    }
    // Own messages show the avatar alone, so place() needs to handle a name only beside an avatar
    // at the start.
    if (inputs_.sender && !isMe_) {
        const QFont& font = look.meta.nameFont;
        QString shown = message.senderName;
        // Stays unlimited when the sender's room is unknown or 40 px or less, where the
        // subtraction would leave nothing for the name. A senderRoom of 240 leaves 200 px, and a
        // longer name is elided to that.
        int room = QWIDGETSIZE_MAX;
        if (inputs_.senderRoom > 40) {
            // The avatar and the gap take the other 40 px.
            room = inputs_.senderRoom - 40;
            shown = elidedSenderName(message.senderName, font, room);
        }
        name_ = std::make_unique<BubbleBoxText>(QStringLiteral("senderName"), shown, font,
                                                context->logicalDpiY(),
                                                senderAvatarColor(message.senderName), room);
    }
    // Without a footer or without comments `comments_` stays null, and has() reports the part as
    // absent.
    if (inputs_.footer && params.commentTotal > 0) {
        const QString text =
            params.commentTotal == 1
                ? texts.conversationTexts().bubble_show_one_reply()
                : texts.conversationTexts().bubble_show_replies().arg(params.commentTotal);
        comments_ = std::make_unique<MessageLinkElement>(
            QStringLiteral("commentsLink"), text,
            [actions = actions_] {
                if (actions->openComments) {
                    actions->openComments();
                }
            },
            look);
    }
}

// Both connections run lambdas that use this layout but live as long as the host widget, which may
// outlast it. Left connected, a picture arriving later would call into a destroyed layout.
MessageRowLayout::~MessageRowLayout() {
    QObject::disconnect(discWatch_);
    QObject::disconnect(receiptWatch_);
}

// Runs from the constructor and again from relayFooter(). The chips are made anew each time, the
// other parts only when they are still missing: a message edited since gains its mark, while the
// time and the receipt stay the same objects.
void MessageRowLayout::buildFooter(const Params& params, const QWidget* context) {
    ++laidOutFooters;
    const ChatMessage& message = params.message;
    const MessageRowLook& look = MessageRowLook::of(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    const int dpi = context->logicalDpiY();
    const QList<std::pair<QString, int>> shown =
        ChatReportMessageBubble::chipReactions(params.reactionCounts, params.myReactions);
    // Cleared before the check below, so a message that lost its last reaction loses its chips
    // too.
    chips_.reset();
    if (!shown.isEmpty()) {
        // While selecting, a chip reacts to nothing, as everything else inside the bubble.
        std::function<void(QString)> react;
        if (params.onReact && !params.selection) {
            react = [actions = actions_](const QString& emoji) {
                if (actions->react) {
                    actions->react(emoji);
                }
            };
        }
        chips_ = std::make_unique<ReactionChipRow>(shown, std::move(react), message.isMe,
                                                   reactionUsers(message), look);
    }
    if (!edited_ && message.wasEdited) {
        edited_ = std::make_unique<BubbleBoxText>(QStringLiteral("editedMark"),
                                                  texts.conversationTexts().bubble_edited(),
                                                  look.meta.font, dpi, look.meta.text);
    }
    if (!expiry_ && message.autoDeleteSeconds) {
        expiry_ = std::make_unique<MessageExpiryElement>(container_, *message.autoDeleteSeconds,
                                                         inputs_.clock, look, nullptr, nullptr);
    }
    if (!time_) {
        time_ = std::make_unique<BubbleBoxText>(
            QStringLiteral("clockTime"), UtilDateTimeParser::formatClockTimeAmPm(message.createdAt),
            look.meta.font, dpi, look.meta.text);
    }
    // The receipt gets the first reader, or null when the list is empty, and the number of the
    // others: a seenCount of 5 passes 4.
    if (!receipt_ && inputs_.receipt) {
        // The card lists the reactions too, but reads them when it opens: the receipt stays
        // as made when they change.
        receipt_ = std::make_unique<SeenByReceipt>(
            container_, message.seenBy.isEmpty() ? nullptr : &message.seenBy.first(),
            message.seenCount - 1, texts.conversationTexts().bubble_seen_by(), look, dpi,
            [actions = actions_](SeenByReceipt::Reach reach) {
                if (actions->receipt) {
                    actions->receipt(reach);
                }
            });
    }
    // The read mark and the receipt exclude each other through `inputs_.receipt`, so the footer
    // ends in one of them at most.
    if (!readMark_ && message.isMe && ChatReportMessageBubble::showsReadReceipt(message) &&
        !inputs_.receipt) {
        // Before anyone else saw it: the read mark, or its empty place while sending.
        const int side = look.receipt.markSide;
        // The pending place has the same side as the mark, so the footer measures the same with
        // either.
        readMark_ = std::make_unique<MessageIconElement>(
            sending(message) ? QStringLiteral("readMarkPending") : QStringLiteral("readMark"),
            sending(message) ? QString() : QStringLiteral("assets/svgs/message_read_icon.svg"),
            QSize(side, side), look.meta.readMark);
    }
    // In px. hint() adds it up and place() packs with it, so both have to read this one value for
    // the parts to fit the measured width.
    footerSpacing_ = 6;
}

// Folds what the elements are built from into one number, with -1 for no self-delete time.
// Whatever a part newly shows must be mixed in here, or two states that look different would get
// the same number.
size_t MessageRowLayout::revisionOf(const Params& params, const Inputs& inputs,
                                    const QWidget* context) {
    const ChatMessage& message = params.message;
    // The moment by its date and time as stored: hashing a QDateTime converts it to UTC,
    // which for local times asks the zone, once per row.
    size_t seed = qHashMulti(
        0, message.isMe, int(message.status), message.wasEdited,
        message.autoDeleteSeconds.value_or(-1), message.createdAt.date(), message.createdAt.time(),
        int(message.createdAt.timeSpec()),
        message.createdAt.timeSpec() == Qt::OffsetFromUTC ? message.createdAt.offsetFromUtc() : 0,
        message.senderName, message.senderAvatar.value_or(QString()), message.senderId,
        message.seenCount, message.reactsCount);
    if (!message.seenBy.isEmpty()) {
        // The receipt shows the first reader.
        seed = qHashMulti(seed, message.seenBy.first().name,
                          message.seenBy.first().profile.value_or(QString()));
    }
    // The order counts here, since the chips' tooltips list the reactors in the order of these
    // reactions.
    for (const MessageReaction& reaction : message.reactions) {
        seed = qHashMulti(seed, reaction.type, reaction.userId, reaction.name.value_or(QString()));
    }
    for (const auto& [emoji, count] : params.reactionCounts) {
        seed = qHashMulti(seed, emoji, count);
    }
    // Copied and sorted, so the same reactions give the same number in whatever order the
    // container yields them.
    QStringList mine(params.myReactions.cbegin(), params.myReactions.cend());
    mine.sort();
    // A std::function cannot be compared or hashed, so only its presence goes in. That is also all
    // buildFooter() builds from: whether the chips react at all.
    seed = qHashMulti(seed, mine, params.slug, bool(params.onReact), params.selection.has_value(),
                      params.commentTotal, params.isEditing);
    seed = qHashMulti(seed, inputs.sender, inputs.senderRoom, inputs.discOpensProfile,
                      inputs.senderWidget, inputs.receipt, inputs.footer);
    // The texts' language and the look: a new language, theme or font makes new texts,
    // whose colours and fonts the parts and their pictures keep.
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    return qHashMulti(seed, texts.conversationTexts().bubble_edited(),
                      texts.conversationTexts().bubble_seen_by(),
                      ThemeController::themeOf(context).isDark(),
                      qHash(MessageRowLook::of(context).meta.font), context->logicalDpiY());
}

int MessageRowLayout::made() {
    return madeLayouts;
}

int MessageRowLayout::footersLaidOut() {
    return laidOutFooters;
}

// Null both for an unknown key and for a layout in use, so the caller must be ready to make its
// own. A layout has one set of element places and hosts, and two rows drawing it would move each
// other's parts.
std::shared_ptr<MessageRowLayout> MessageRowLayout::cached(const Key& key) {
    const std::shared_ptr<MessageRowLayout>* found = rowCache().find(key);
    // A layout still drawn by a row (the same message shown twice) is not shared.
    if (!found || (*found)->footerHost_ || (*found)->senderHost_) {
        return nullptr;
    }
    return *found;
}

// The layout may still be attached when it is kept; cached() passes over it until attach() has
// cleared both hosts.
void MessageRowLayout::keep(const Key& key, const std::shared_ptr<MessageRowLayout>& layout) {
    rowCache().keep(key, layout);
}

// Gives up the cache's shares only: a layout that a row still holds goes on working.
void MessageRowLayout::clearCache() {
    rowCache().clear();
}

qsizetype MessageRowLayout::cachedCount() {
    return rowCache().size();
}

// Brings the footer up to date in place. The recorded picture still shows the old chips and must
// go, and the host's layout has to be invalidated, or it would keep the size it measured for the
// old footer.
void MessageRowLayout::relayFooter(const Params& params, const QWidget* context) {
    buildFooter(params, context);
    dropPicture(Part::footer);
    if (footerLayout_) {
        footerLayout_->invalidate();
    }
    if (footerHost_) {
        // The footer's band alone: its host may be the whole row. A band that moves or grows
        // is drawn again where it goes when it is placed.
        const QRect band = bands_[std::size_t(Part::footer)].rect;
        // Not placed yet, so there is no band to aim at and the whole host is drawn.
        if (band.isEmpty()) {
            footerHost_->update();
        } else {
            footerHost_->update(band);
        }
    }
}

// The caller owns the new item; a QLayout it is added to deletes it. The shared pointer is passed
// in because the item needs a share of its own.
QLayoutItem* MessageRowLayout::item(const std::shared_ptr<MessageRowLayout>& layout, Part part) {
    return new Item(layout, part);
}

// To be asked before a part is measured or placed: for the comments, hint(), minimum() and place()
// use `comments_` without a check.
bool MessageRowLayout::has(Part part) const {
    switch (part) {
    case Part::footer:
        // buildFooter() always makes the time, so it tells whether there is a footer at all.
        return bool(time_);
    case Part::sender:
        return inputs_.sender;
    case Part::comments:
        return bool(comments_);
    }
    return false;
}

// Hosts are given when the layout goes into a row. Null for both releases it: its pictures are
// dropped, and cached() may hand it out again.
void MessageRowLayout::attach(QWidget* footerHost, QLayout* footerLayout, QWidget* senderHost,
                              QWidget* senderWidget) {
    footerHost_ = footerHost;
    footerLayout_ = footerLayout;
    senderHost_ = senderHost;
    senderWidget_ = senderWidget;
    // Measures and places the widget as a box layout would. A QWidgetItem does not own its widget,
    // so replacing the item leaves the widget alone.
    senderItem_ = senderWidget ? std::make_unique<QWidgetItem>(senderWidget) : nullptr;
    if (!footerHost && !senderHost) {
        // A released layout keeps its elements but no images; its next host records them again.
        // The bands are indexed by the value of their Part.
        for (std::size_t i = 0; i < bands_.size(); ++i) {
            dropPicture(Part(i));
        }
    }
    // The callback may use the layout freely, since the layout owns the element that calls it.
    if (expiry_) {
        expiry_->attach(footerHost, [this] {
            // Wider or narrower: the footer places its parts again.
            if (footerLayout_) {
                footerLayout_->invalidate();
            }
        });
    }
    // Cut before connecting again, or each new attach would leave another connection repainting
    // the former host.
    QObject::disconnect(discWatch_);
    if (disc_ && senderHost) {
        // The host is the connection's context, so Qt ends the connection by itself when the host
        // is destroyed.
        discWatch_ = QObject::connect(disc_->avatar(), &CommonCachedAvatar::pictureChanged,
                                      senderHost, [this] {
                                          // The recorded band still shows the old avatar. Without
                                          // dropping it, the repaint would draw that same image
                                          // again.
                                          dropPicture(Part::sender);
                                          if (senderHost_) {
                                              senderHost_->update(disc_->rect);
                                          }
                                      });
    }
    QObject::disconnect(receiptWatch_);
    // The receipt may have no avatar, and then there is no picture to wait for.
    if (receipt_ && receipt_->avatar() && footerHost) {
        // The avatar is never shown itself: a picture that arrives later is drawn from here.
        receiptWatch_ = QObject::connect(receipt_->avatar(), &CommonCachedAvatar::pictureChanged,
                                         footerHost, [this] {
                                             dropPicture(Part::footer);
                                             if (footerHost_) {
                                                 footerHost_->update(receipt_->rect);
                                             }
                                         });
    }
}

// The elements of a part from left to right, leaving out those that were not made. A sender's
// widget is not among them, since it paints itself, so a part can be present and still give an
// empty list.
std::vector<MessageLayoutElement*> MessageRowLayout::elements(Part part) const {
    std::vector<MessageLayoutElement*> found;
    const auto add = [&found](MessageLayoutElement* element) {
        if (element) {
            found.push_back(element);
        }
    };
    switch (part) {
    case Part::footer:
        if (chips_) {
            chips_->appendElements(found);
        }
        add(edited_.get());
        add(expiry_.get());
        add(time_.get());
        add(readMark_.get());
        add(receipt_.get());
        break;
    case Part::sender:
        add(disc_.get());
        add(name_.get());
        break;
    case Part::comments:
        add(comments_.get());
        break;
    }
    return found;
}

QSize MessageRowLayout::hint(Part part) const {
    // The parts side by side: their widths and the spacing between them, the tallest height.
    // Asked many times while a row is measured, so summed in place.
    struct Row {
        int spacing;
        QSize total{0, 0};
        int count = 0;
        void add(const QSize& size) {
            // The spacing goes between parts, not before the first: widths of 50, 30 and 20 with a
            // spacing of 6 add up to 50 + 36 + 26 = 112.
            total.rwidth() += size.width() + (count > 0 ? spacing : 0);
            total.setHeight(std::max(total.height(), size.height()));
            ++count;
        }
    };
    switch (part) {
    case Part::footer: {
        Row row{footerSpacing_};
        if (chips_) {
            row.add(chips_->sizeHint());
        }
        // The casts bring the different element types to one base so that a single loop can walk
        // them; a part that was not made stays null and adds neither width nor spacing.
        for (const MessageElementItem* each : {static_cast<MessageElementItem*>(edited_.get()),
                                               static_cast<MessageElementItem*>(expiry_.get()),
                                               static_cast<MessageElementItem*>(time_.get()),
                                               static_cast<MessageElementItem*>(readMark_.get()),
                                               static_cast<MessageElementItem*>(receipt_.get())}) {
            if (each) {
                row.add(each->sizeHint());
            }
        }
        return row.total;
    }
    case Part::sender: {
        Row row{nameSpacing_};
        if (senderItem_) {
            row.add(senderItem_->sizeHint());
        } else if (disc_) {
            row.add(disc_->sizeHint());
        }
        if (name_) {
            row.add(name_->sizeHint());
        }
        // place() takes the same 4 px off the top, so the two must change together: a 24 px avatar
        // makes a band of 28.
        QSize total = row.total;
        // The band keeps 4 px from the bubble.
        total.rheight() += 4;
        return total;
    }
    case Part::comments:
        return comments_->sizeHint();
    }
    return {};
}

// Only a sender's widget may be squeezed: its wished width is swapped for its least one. A band of
// 150 whose widget asks for 100 but can do with 30 has a minimum of 80. The other elements of the
// band and of the footer keep their full size.
QSize MessageRowLayout::minimum(Part part) const {
    if (part == Part::sender && senderItem_) {
        const QSize full = hint(part);
        return QSize(full.width() - senderItem_->sizeHint().width() +
                         senderItem_->minimumSize().width(),
                     full.height());
    }
    return part == Part::comments ? comments_->minimumSize() : hint(part);
}

void MessageRowLayout::place(Part part, const QRect& rect) {
    Band& band = bands_[std::size_t(part)];
    // Must run before the old place is overwritten: the union clears the footer from where it was
    // and draws it where it goes, even when the host itself keeps its size.
    if (band.rect != rect && part == Part::footer && footerHost_) {
        footerHost_->update(band.rect | rect);
    }
    band.rect = rect;
    switch (part) {
    case Part::footer: {
        // As the row with a stretch after the chips placed them: the chips from the start,
        // everything else packed at the end, each part the row's full height.
        if (chips_) {
            chips_->setGeometry(
                QRect(rect.x(), rect.y(), chips_->sizeHint().width(), rect.height()));
        }
        // The edge just past the last pixel, which QRect::right() would give one too small. The
        // loop walks leftwards from it: in a footer 300 wide from 0, a receipt of 40 lands at 260,
        // the next edge is 254, and a time of 50 lands at 204.
        int right = rect.x() + rect.width();
        for (MessageElementItem* each : {static_cast<MessageElementItem*>(receipt_.get()),
                                         static_cast<MessageElementItem*>(readMark_.get()),
                                         static_cast<MessageElementItem*>(time_.get()),
                                         static_cast<MessageElementItem*>(expiry_.get()),
                                         static_cast<MessageElementItem*>(edited_.get())}) {
            // Skipped before the spacing is taken, so a missing part leaves no gap.
            if (!each) {
                continue;
            }
            const int width = each->sizeHint().width();
            right -= width;
            each->setGeometry(QRect(right, rect.y(), width, rect.height()));
            right -= footerSpacing_;
        }
        break;
    }
    case Part::sender: {
        const QRect cell = rect.adjusted(0, 4, 0, 0);
        // With neither a widget nor a disc the avatar is 0 wide, and a name starts after the
        // spacing alone.
        const QSize avatar = senderItem_ ? senderItem_->sizeHint()
                             : disc_     ? disc_->sizeHint()
                                         : QSize(0, 0);
        // Own messages' avatar under the bubble's end; others' at the start, the name after.
        const int x = isMe_ ? cell.x() + cell.width() - avatar.width() : cell.x();
        const QRect avatarCell(x, cell.y(), avatar.width(), cell.height());
        if (senderItem_) {
            senderItem_->setGeometry(avatarCell);
        } else if (disc_) {
            disc_->setGeometry(avatarCell);
        }
        if (name_) {
            name_->setGeometry(QRect(x + avatar.width() + nameSpacing_, cell.y(),
                                     name_->sizeHint().width(), cell.height()));
        }
        break;
    }
    case Part::comments:
        comments_->setGeometry(rect);
        break;
    }
    // Compared with the place the picture was recorded for, as `band.rect` is already the new one.
    // A layout pass that moves nothing thus keeps the image.
    if (band.pictureRect != rect) {
        dropPicture(part);
    }
}

// Also sets the count of paints back, so the band has to settle again before it is recorded. It
// leaves `pictureRect` alone; paintPicture() sets that when it next meets the band.
void MessageRowLayout::dropPicture(Part part) const {
    const Band& band = bands_[std::size_t(part)];
    band.picture = QImage();
    band.recorded = false;
    band.paints = 0;
}

// Returns the elements it drew from images. Those not in the list, such as the self-delete chip,
// bands with a live element and bands not recorded yet, have not been drawn here.
std::vector<const MessageLayoutElement*>
MessageRowLayout::paintPicture(QPainter& painter, const QWidget* host, const QRect& dirty,
                               const std::vector<const MessageLayoutElement*>& live) const {
    std::vector<const MessageLayoutElement*> drawn;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const Part part = Part(i);
        const Band& band = bands_[i];
        // The footer and the comments share the footer's host, which may be the same widget as the
        // sender's. Each band is drawn only for the host it belongs to.
        const QWidget* owner = part == Part::sender ? senderHost_.data() : footerHost_.data();
        if (!has(part) || owner != host || band.rect.isEmpty() || !band.rect.intersects(dirty)) {
            continue;
        }
        // The self-delete chip ticks and is drawn live; a part with a hovered, pressed or
        // focused element is drawn live as a whole.
        std::vector<const MessageLayoutElement*> kept;
        bool busy = false;
        for (const MessageLayoutElement* element : elements(part)) {
            if (std::find(live.begin(), live.end(), element) != live.end()) {
                busy = true;
            }
            if (element != expiry_.get()) {
                kept.push_back(element);
            }
        }
        // Nothing is left to record when, for example, the sender is a widget without a name
        // beside it.
        if (busy || kept.empty()) {
            continue;
        }
        if (band.pictureRect != band.rect) {
            dropPicture(part);
            band.pictureRect = band.rect;
        }
        // The first two paints at one place are passed over and the third records, so a band that
        // is seen only briefly costs no image. The count stands still once there is a picture.
        if (!band.recorded && ++band.paints < 3) {
            continue;
        }
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The window may have moved to a screen with another scale, where the old image would be
        // drawn blurred or shrunk. Dropping it clears `recorded`, so the block below makes a new
        // one in this same call.
        if (band.recorded && band.picture.devicePixelRatio() != ratio) {
            dropPicture(part);
            band.paints = 2;
        }
        if (!band.recorded) {
            // Sized in device pixels: a band of 200 by 24 at a ratio of 1.5 takes 300 by 36. With
            // the ratio set before the painter opens, the elements still draw in logical units.
            band.picture = QImage((QSizeF(band.rect.size()) * ratio).toSize(),
                                  QImage::Format_ARGB32_Premultiplied);
            band.picture.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels; cleared to transparent, it lets the host's
            // background show between the elements.
            band.picture.fill(Qt::transparent);
            // In the band's own coordinates, so a band moved keeps nothing stale.
            QPainter record(&band.picture);
            // The elements hold their places in the host's coordinates, so a band at (12, 80) is
            // shifted by (-12, -80) to start at the image's corner.
            record.translate(-band.rect.topLeft());
            const MessageRowLook& look = MessageRowLook::of(host);
            for (const MessageLayoutElement* element : kept) {
                // Keeps a pen, font or clip set by one element from reaching the next.
                record.save();
                element->paint(record, look);
                record.restore();
            }
            // The painter has to let go of the image before it is drawn from below.
            record.end();
            band.recorded = true;
        }
        painter.drawImage(band.rect.topLeft(), band.picture);
        drawn.insert(drawn.end(), kept.begin(), kept.end());
    }
    return drawn;
}

// Counts the pixels of recorded bands only, so a layout just released by attach() gives 0.
qsizetype MessageRowLayout::pictureBytes() const {
    qsizetype bytes = 0;
    for (const Band& band : bands_) {
        bytes += band.recorded ? band.picture.sizeInBytes() : 0;
    }
    return bytes;
}
