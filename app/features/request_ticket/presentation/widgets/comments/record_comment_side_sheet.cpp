/*
 * Shows a record's comment thread and a comment's edit history in side sheets. ThreadView paints
 * each comment as a card and lays cards out in card coordinates; tops_ and the scroll bar place
 * them in the viewport, where the composer and the attachment lists are real child widgets moved
 * along with their cards. A change goes through layoutCard(), restack() and settleVisible(), in
 * that order, since each uses the result of the one before. CommentSheet feeds the view from the
 * comments provider, HistorySheet rebuilds plain labels from the history provider, and the two
 * coroutines at the end open the sheets.
 */
#include "features/request_ticket/presentation/widgets/comments/record_comment_side_sheet.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/views/list_error_view.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_composer.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace record_comment_sheet {

namespace {

// Pixels. kSide, kTop and kBottom surround the stack of cards in the viewport, kPadX and kPadY lie
// inside a card or reply bubble, and kTextIndent runs from a body's left edge to its text, links,
// attachments and composer.
constexpr int kSide = 20;
constexpr int kTop = 16;
constexpr int kBottom = 24;
constexpr int kCardGap = 8;
constexpr int kPadX = 12;
constexpr int kPadY = 10;
constexpr int kAvatar = 24;
constexpr int kTextIndent = 34;
constexpr int kDateGap = 12;
constexpr int kLinkGap = 16;
constexpr int kReplyGap = 10;
// Multiple of the font's pixel size: 13 px text steps 19.5 px from line to line.
constexpr qreal kLineHeight = 1.5;
constexpr char kDeleted[] = "This comment was deleted";
// Holds a character outside Latin-1, so headerOf() reads it with fromUtf8(), while kDeleted is
// plain ASCII and can go through fromLatin1().
constexpr char kReplyMark[] = "  \u203A  ";

double sheetWidth(const QWidget* context) {
    return ScreenSizeUtil::isDesktopSize(context) ? kDesktopWidth
                                                  : ScreenSizeUtil::getScreenWidth(context);
}

// Height reserved for a comment's attachment tiles, and the height the list widget is then given:
// two tiles to a row on desktop, one otherwise. Five files make (5 + 1) / 2 = 3 rows with 2 gaps
// on desktop, and 5 rows with 4 gaps elsewhere.
int attachmentsHeight(const QWidget* context, int count) {
    const int rows = ScreenSizeUtil::isDesktopSize(context) ? (count + 1) / 2 : count;
    return rows * attachment_list::Tile::kHeight +
           std::max(0, rows - 1) * RequestTicketAttachmentList::kGapDown;
}

// Where the composer of the thread shows: the comment it edits or answers.
QString composerPlace(const RecordCommentComposerState& state) {
    // An edit wins over a reply when both are set. The empty id at the end means that no comment
    // hosts the composer.
    if (state.editingId) {
        return *state.editingId;
    }
    if (state.replyingTo) {
        return state.replyingTo->id;
    }
    return {};
}

// The full header, not shortened: the author alone for a top-level comment, the author, the mark
// and the parent's author for a reply. layoutBody() elides it for painting, while screen readers
// get it whole.
QString headerOf(const CommentBody& body) {
    QString line = body.comment->authorName;
    if (body.parentAuthor) {
        line += QString::fromUtf8(kReplyMark) + *body.parentAuthor;
    }
    return line;
}

// One comment or reply in view, as screen readers see it: its links are its actions.
class ThreadBodyAccessible final : public ActionablePaintedItemAccessible {
public:
    // The item stands for a position in shownBodies(), not for a fixed comment. After scrolling,
    // the same object describes whichever body has moved into that slot.
    ThreadBodyAccessible(ThreadView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    // Turns false when the view is gone or when fewer bodies are in view than this slot needs.
    bool isValid() const override { return view_ && at().first >= 0; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text kind) const override {
        const auto [card, body] = at();
        if (card < 0) {
            return {};
        }
        if (kind == QAccessible::Name) {
            return view_->accessibleNameOf(card, body);
        }
        if (kind == QAccessible::Description) {
            // Several links of one body share this item, so the focused link's label goes in front
            // of the date; otherwise stepping from one link to the next in the same comment would
            // read the same.
            const QString link =
                view_->focusedBody() == at() ? view_->focusedLinkLabel() : QString();
            const QString date = view_->accessibleDateOf(card, body);
            return link.isEmpty() ? date : link + QStringLiteral(", ") + date;
        }
        return {};
    }
    QRect rect() const override {
        const auto [card, body] = at();
        return card < 0 ? QRect() : onScreen(view_->bodyRect(card, body), view_->viewport());
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || hostHidden();
        // A deleted comment whose replies are not collapsed has no links, so it cannot take the
        // focus.
        state.focusable = isValid() && !view_->actionsOf(at().first, at().second).isEmpty();
        state.focused = isValid() && view_->hasFocus() && view_->focusedBody() == at();
        return state;
    }
    QStringList actionNames() const override {
        const auto [card, body] = at();
        return card < 0 ? QStringList() : view_->actionsOf(card, body);
    }
    void doAction(const QString& name) override {
        const auto [card, body] = at();
        if (card >= 0) {
            view_->actOn(card, body, name);
        }
    }

private:
    // Looked up anew on each call because scrolling, reloading and expanding all change the list.
    // {-1, -1} stands for a view that is gone or a slot past the end, and callers test the first
    // number before using either.
    std::pair<int, int> at() const {
        if (!view_) {
            return {-1, -1};
        }
        const std::vector<std::pair<int, int>> shown = view_->shownBodies();
        return slot_ < static_cast<int>(shown.size()) ? shown[slot_] : std::pair{-1, -1};
    }

    // A QPointer, as assistive technology may still hold the item after the view is destroyed.
    QPointer<ThreadView> view_;
    int slot_;
};

// The thread: the comments in view, then its own widgets (the viewport holding the composer
// and the attachment lists, the scroll bar).
class ThreadViewAccessible final : public PaintedItemsAccessible {
public:
    explicit ThreadViewAccessible(ThreadView* view)
        : PaintedItemsAccessible(view, QAccessible::List) {}

    // The cast holds because threadViewFactory() creates this interface for ThreadView objects
    // alone.
    ThreadView* view() const { return static_cast<ThreadView*>(widget()); }
    int rows() const { return static_cast<int>(view()->shownBodies().size()); }
    // Painted bodies come first, real child widgets after them. With 3 bodies and 2 widgets,
    // children 0 to 2 are bodies and 3 to 4 are the widgets; child() and indexOfChild() have to
    // keep to the same split.
    int childCount() const override { return rows() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return index < rows() ? PaintedItemsAccessible::child(index)
                              : QAccessibleWidget::child(index - rows());
    }
    int indexOfChild(const QAccessibleInterface* item) const override {
        const int row = PaintedItemsAccessible::indexOfChild(item);
        // An item made earlier for a slot now past the last body in view is not reported as a row,
        // because its number would collide with the child widgets' range.
        if (row >= 0 && row < rows()) {
            return row;
        }
        const int other = QAccessibleWidget::indexOfChild(item);
        return other >= 0 ? rows() + other : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The composer and the attachment lists lie on top of the painted bodies, so they are
        // tried first; a hit on the body's rectangle would otherwise hide them.
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        for (const QObject* object : view()->viewport()->children()) {
            const auto* part = qobject_cast<const QWidget*>(object);
            if (part && part->isVisible() && part->geometry().contains(local)) {
                return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(part));
            }
        }
        const std::vector<std::pair<int, int>> shown = view()->shownBodies();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (view()->bodyRect(shown[i].first, shown[i].second).contains(local)) {
                return child(static_cast<int>(i));
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }
    // Reports the body that holds the focused link. Null when the view lacks the focus, when no
    // link is focused, or when that body has been scrolled out of view.
    QAccessibleInterface* focusChild() const override {
        const std::pair<int, int> focused = view()->focusedBody();
        if (!view()->hasFocus() || focused.first < 0) {
            return nullptr;
        }
        const std::vector<std::pair<int, int>> shown = view()->shownBodies();
        const auto found = std::find(shown.begin(), shown.end(), focused);
        return found == shown.end() ? nullptr : child(static_cast<int>(found - shown.begin()));
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new ThreadBodyAccessible(view(), slot);
    }
};

// Qt asks the installed factories by class name; null for other classes leaves them to the
// remaining factories.
QAccessibleInterface* threadViewFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(ThreadView::staticMetaObject.className())) {
        return new ThreadViewAccessible(static_cast<ThreadView*>(object));
    }
    return nullptr;
}

} // namespace

// The provider delivers the history of the whole thread. This keeps one comment's entries in their
// given order and drops the deletion entries, so they count neither in the list nor in the
// "Updates" subtitle.
QList<RecordCommentHistoryEntry> historyOf(const QList<RecordCommentHistoryEntry>& thread,
                                           const QString& commentId) {
    QList<RecordCommentHistoryEntry> kept;
    for (const RecordCommentHistoryEntry& entry : thread) {
        if (entry.commentId == commentId && !entry.isDeletion) {
            kept.append(entry);
        }
    }
    return kept;
}

// ---- ThreadView ----

ThreadView::ThreadView(ProviderContainer& container, RecordCommentThread thread, QWidget* parent)
    : QAbstractScrollArea(parent), container_(container), thread_(std::move(thread)) {
    // The static makes the factory install once per process, however many views are created.
    static const bool described = [] {
        QAccessible::installFactory(threadViewFactory);
        return true;
    }();
    Q_UNUSED(described);
    setObjectName(QStringLiteral("RecordCommentThreadView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab steps through the cards' links.
    setFocusPolicy(Qt::StrongFocus);
    // Needed for the hand and text cursors, which mouseMoveEvent() sets while no button is held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    nameFont_ = withTextStyle(font(), AppTextStyle{14, 600});
    dateFont_ = withTextStyle(font(), AppTextStyle{12, 400});
    textFont_ = withTextStyle(font(), AppTextStyle{13, 400});
    linkFont_ = withTextStyle(font(), AppTextStyle{12, 500});
    images_ = new RequestTicketAvatarImages(container_, this);
    // Author pictures can arrive after the first paint; the repaint picks them up without a new
    // layout, as the avatar's rectangle has a fixed size.
    connect(images_, &RequestTicketAvatarImages::imageReady, viewport(),
            [this] { viewport()->update(); });
    // Read once by hand so the first setComments() already knows the host, as the listener below
    // is there for later changes.
    composerHost_ = composerPlace(container_.read(recordCommentComposerProvider(thread_)).state());
    container_.listen(recordCommentComposerProvider(thread_), this,
                      [this](const RecordCommentComposerState& state) {
                          // State changes that leave the composer under the same comment stop here
                          // and cost no layout or scrolling.
                          const QString place = composerPlace(state);
                          if (place != composerHost_) {
                              composerHost_ = place;
                              syncComposer();
                          }
                      });
}

ThreadView::~ThreadView() = default;

// Replaces the list while matching cards by comment id. An unchanged comment keeps its whole card
// with the finished layout; a changed one gets a new card that inherits the expanded flag and the
// old height.
void ThreadView::setComments(const QList<RecordComment>& comments) {
    QHash<QString, CommentCard*> kept;
    // kept holds bare pointers into these cards, so old has to live until the loop below is done.
    std::vector<std::unique_ptr<CommentCard>> old = std::move(cards_);
    for (const auto& card : old) {
        kept.insert(card->comment.id, card.get());
    }
    cards_.clear();
    cards_.reserve(comments.size());
    for (const RecordComment& comment : comments) {
        auto next = std::make_unique<CommentCard>();
        if (CommentCard* before = kept.value(comment.id)) {
            // The card lives on: its expanded flag, and its layout while nothing changed.
            next->expanded = before->expanded;
            // The card object itself moves over, not a copy: its bodies point into its own comment
            // and replies, and those addresses stay the same when just the unique_ptr changes
            // hands.
            if (before->comment == comment) {
                for (auto& slot : old) {
                    if (slot.get() == before) {
                        next = std::move(slot);
                        break;
                    }
                }
                cards_.push_back(std::move(next));
                continue;
            }
            // Serves as an estimate for the stack until the card is laid out, so the scroll
            // position does not jump while the view still has no width.
            next->height = before->height;
        }
        next->comment = comment;
        cards_.push_back(std::move(next));
    }
    // Not positive before the view has a real size; the cards then stay unlaid until
    // settleVisible() runs with a usable width.
    const int width = cardWidth();
    if (width > 0) {
        for (auto& card : cards_) {
            if (card->laidWidth != width) {
                layoutCard(*card, width);
            }
        }
    }
    restack();
    // Comes after the new cards are in place, because a reload can bring in or remove the comment
    // that hosts the composer.
    syncComposer();
    viewport()->update();
}

// Can be zero or negative while the viewport is narrower than the two side margins, so callers
// check it before laying out.
int ThreadView::cardWidth() const {
    return viewport()->width() - 2 * kSide;
}

// Finds the card for a comment or for one of its replies, so a reply's id gives its parent's
// index, even while the replies are collapsed. -1 when the id is not in the thread.
int ThreadView::cardOf(const QString& commentId) const {
    for (int i = 0; i < cardCount(); ++i) {
        const RecordComment& comment = cards_[i]->comment;
        if (comment.id == commentId) {
            return i;
        }
        for (const RecordComment& reply : comment.replies) {
            if (reply.id == commentId) {
                return i;
            }
        }
    }
    return -1;
}

// Places one comment's parts from top to bottom in card coordinates and moves y past them. It also
// appends the comment's links to card.links, so the caller clears that list first; body has to be
// an element of card.bodies.
void ThreadView::layoutBody(CommentCard& card, CommentBody& body, int x, int width, int& y) {
    const RecordComment& comment = *body.comment;
    const QFontMetricsF nameMetrics(nameFont_);
    const QFontMetricsF dateMetrics(dateFont_);
    body.avatar = QRectF(x, y, kAvatar, kAvatar);
    body.dateShown = UtilDateTimeParser::formatDateBulletAmPm(comment.createdAt);
    const qreal dateWidth = dateMetrics.horizontalAdvance(body.dateShown);
    // What remains for the name once avatar, gaps and date have their space: of 342 px with a 120
    // px date, 342 - 24 - 8 - 12 - 120 = 178. The name is elided to fit, so the date stays whole,
    // and the room does not go below zero.
    const qreal nameRoom = std::max<qreal>(0, width - kAvatar - 8 - kDateGap - dateWidth);
    body.nameShown = nameMetrics.elidedText(headerOf(body), Qt::ElideRight, nameRoom);
    const qreal rowHeight = std::max<qreal>(kAvatar, nameMetrics.height());
    const qreal nameTop = y + (rowHeight - nameMetrics.height()) / 2;
    body.namePos = QPointF(x + kAvatar + 8, nameTop + nameMetrics.ascent());
    body.datePos =
        QPointF(body.namePos.x() + nameMetrics.horizontalAdvance(body.nameShown) + kDateGap,
                nameTop + nameMetrics.ascent());
    qreal at = y + rowHeight;
    const int left = x + kTextIndent;
    const int room = std::max(1, width - kTextIndent);

    // Stays null for a comment that has attachments but no text; painting, hit testing and
    // selection check for that.
    body.text.reset();
    body.italic = comment.isDeleted;
    if (comment.isDeleted || !comment.content.isEmpty()) {
        at += 8;
        auto layout = std::make_unique<QTextLayout>(
            comment.isDeleted ? QString::fromLatin1(kDeleted) : comment.content);
        QFont font = textFont_;
        font.setItalic(comment.isDeleted);
        layout->setFont(font);
        QTextOption option;
        // Breaks inside a word when it has to, so a long link or an unbroken string cannot run out
        // of the card.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        // pixelSize() is -1 for a font set in points; the font's own height then replaces the 1.5
        // step.
        const qreal step =
            font.pixelSize() > 0 ? font.pixelSize() * kLineHeight : QFontMetricsF(font).height();
        layout->beginLayout();
        qreal lineY = 0;
        while (true) {
            QTextLine each = layout->createLine();
            if (!each.isValid()) {
                break;
            }
            each.setLineWidth(room);
            // A line of Myanmar script (a fallback font) is taller than the Latin step.
            const qreal height = std::max(step, each.height());
            // Centres the line in its step: a 16 px line in a 19.5 px step sits 1.75 px lower. The
            // line's own y therefore differs from the running lineY.
            each.setPosition(QPointF(0, lineY + (height - each.height()) / 2));
            lineY += height;
        }
        layout->endLayout();
        body.text = std::move(layout);
        body.textPos = QPointF(left, at);
        at += lineY;
    }
    body.attachments = QRect();
    if (!comment.attachments.isEmpty()) {
        at += 8;
        const int height = attachmentsHeight(this, static_cast<int>(comment.attachments.size()));
        // Widgets take whole pixels, so the top is rounded up to keep the list clear of the last
        // text line.
        body.attachments = QRect(left, static_cast<int>(std::ceil(at)), room, height);
        // QRect::bottom() is the last row inside the rectangle, so one more gives the first free
        // row.
        at = body.attachments.bottom() + 1;
    }
    // The body's index, taken from its address in the vector; links store it to find their comment
    // again.
    const int bodyIndex = static_cast<int>(&body - card.bodies.data());
    // A deleted comment offers no reply, edit or history link.
    if (!comment.isDeleted) {
        at += 6;
        const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
        const RequestTicketTexts& texts = l10n.requestTicketTexts();
        const QFontMetricsF linkMetrics(linkFont_);
        qreal lx = left;
        qreal linkHeight = linkMetrics.height();
        // Links run left to right from the text's edge, each starting kLinkGap after the one
        // before: a 30 px label at 34 puts the next at 34 + 30 + 16 = 80.
        const auto add = [&](LinkKind kind, const QString& label) {
            const qreal w = linkMetrics.horizontalAdvance(label);
            // Myanmar labels come from a taller fallback font.
            linkHeight = std::max(linkHeight, linkMetrics.boundingRect(label).height() + 2);
            card.links.append({kind, label, QRectF(lx, at, w, linkHeight), bodyIndex});
            lx += w + kLinkGap;
        };
        add(LinkKind::reply, texts.request_ticket_reply());
        if (comment.isMine) {
            add(LinkKind::edit, texts.request_ticket_edit());
        }
        if (comment.editCount > 0) {
            add(LinkKind::history, l10n.action_edit_history());
        }
        // A later label may have raised the height after earlier links were added, so all links of
        // this body now get the final one. The body test leaves other comments in the card alone.
        for (CardLink& link : card.links) {
            if (link.body == bodyIndex) {
                link.rect.setHeight(linkHeight);
            }
        }
        at += linkHeight;
    }
    body.composer = QRect();
    // Reserves the space with card.composerHeight, which syncComposer() or eventFilter() has to
    // set before the layout. placeLiveWidgets() later moves the widget into this rectangle.
    if (!composerHost_.isEmpty() && composerHost_ == comment.id) {
        at += 12;
        body.composer = QRect(left, static_cast<int>(std::ceil(at)), room, card.composerHeight);
        at = body.composer.bottom() + 1;
    }
    y = static_cast<int>(std::ceil(at));
}

// Rebuilds a card's bodies, links and bubbles from its comment and sets its height. Link indexes
// and references to bodies or links taken before the call are stale afterwards, and the caller has
// to run restack() for the cards below to move.
void ThreadView::layoutCard(CommentCard& card, int width) {
    ++layoutCount_;
    card.laidWidth = width;
    card.bodies.clear();
    card.links.clear();
    card.replyBubbles.clear();
    // The host known at layout time, written to whichever card is laid out and not just to the one
    // showing the composer. syncComposer() uses it to find cards that need a new layout.
    card.composerAt = composerHost_;
    const RecordComment& top = card.comment;
    // No reply or a single one shows right away. From two on, the card shows a "view replies" link
    // until it is expanded.
    const bool showReplies = top.replies.size() <= 1 || card.expanded;
    card.bodies.reserve(showReplies ? top.replies.size() + 1 : 1);
    card.bodies.push_back({});
    // Points into the card's own comment, so that comment must not be replaced without laying the
    // card out again.
    card.bodies.back().comment = &top;
    if (showReplies) {
        for (const RecordComment& reply : top.replies) {
            card.bodies.push_back({});
            card.bodies.back().comment = &reply;
            card.bodies.back().parentAuthor = top.authorName;
        }
    }
    // All bodies are in the vector by now. layoutBody() works on references to its elements, which
    // a later push_back could invalidate.
    int y = kPadY;
    const int inner = width - 2 * kPadX;
    layoutBody(card, card.bodies[0], kPadX, inner, y);
    if (showReplies) {
        for (std::size_t i = 1; i < card.bodies.size(); ++i) {
            y += kReplyGap;
            const int bubbleTop = y;
            const int x = kPadX + kReplyIndent;
            const int bubbleWidth = inner - kReplyIndent;
            y += kPadY;
            layoutBody(card, card.bodies[i], x + kPadX, bubbleWidth - 2 * kPadX, y);
            y += kPadY;
            // Added after the reply's layout, when its height is known. Bubble i - 1 belongs to
            // body i, and bodyRect() depends on that pairing.
            card.replyBubbles.append(QRectF(x, bubbleTop, bubbleWidth, y - bubbleTop));
        }
    } else {
        y += 8;
        const QString label =
            record_comment_pieces::viewRepliesLabel(static_cast<int>(top.replies.size()));
        // Has to be the same style that paintEvent() sets for this label, or the measured click
        // area and the painted text would differ.
        const QFontMetricsF metrics(withTextStyle(font(), AppTextStyle{13, 500}));
        // The first 18 px hold the chevron and the label follows, as in paintEvent(). Body 0 makes
        // the link belong to the top-level comment.
        card.links.append(
            {LinkKind::viewReplies, label,
             QRectF(kPadX + 12, y, 18 + metrics.horizontalAdvance(label), metrics.height()), 0});
        y += static_cast<int>(std::ceil(metrics.height()));
    }
    card.height = y + kPadY;
}

// Recomputes the top of each card in content coordinates. Heights 100 and 60 give tops 16 and 16 +
// 100 + 8 = 124. The tops ascend, which the binary searches in visibleRange() and hitAt() need.
void ThreadView::restack() {
    tops_.resize(cards_.size());
    int y = kTop;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        tops_[i] = y;
        y += cards_[i]->height + kCardGap;
    }
    updateScrollRange();
}

// Ends with kBottom below the last card instead of a card gap: tops 16 and 124 with a last height
// of 60 make 124 + 60 + 24 = 208.
int ThreadView::contentHeight() const {
    if (cards_.empty()) {
        return kTop + kBottom;
    }
    return tops_.back() + cards_.back()->height + kBottom;
}

void ThreadView::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content shorter than the viewport gives the range 0 to 0. A smaller range can pull the
    // scroll value back, which calls scrollContentsBy() and so settleVisible() from in here.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

// Half-open range of cards touching the viewport. With tops 16 and 124 and a scroll value of 130,
// upper_bound gives the end and one less is card 1. At scroll 0 the result would be -1, hence the
// clamp to 0. An empty thread gives {0, 0}.
std::pair<int, int> ThreadView::visibleRange() const {
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), top);
    int from = static_cast<int>(first - tops_.begin()) - 1;
    from = std::max(0, from);
    int to = from;
    while (to < cardCount() && tops_[to] < bottom) {
        ++to;
    }
    return {from, to};
}

// Lays out the cards in view that are stale for the current width, then places the live widgets.
// Returns true when a height changed and the stack moved; false also covers a view without a
// usable width.
bool ThreadView::settleVisible() {
    const int width = cardWidth();
    if (width <= 0) {
        return false;
    }
    bool moved = false;
    // Laying a card out may change its height and bring others into view: go again until
    // every card in view is laid out at this width.
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        const auto [from, to] = visibleRange();
        for (int i = from; i < to; ++i) {
            CommentCard& card = *cards_[i];
            // laidWidth doubles as the dirty mark: -1 never matches a usable width, so setting it
            // forces a new layout here.
            if (card.laidWidth != width) {
                const int before = card.height;
                layoutCard(card, width);
                // A card laid out again at the same height moves nothing, so it does not call for
                // another round.
                changed = changed || card.height != before;
            }
        }
        if (!changed) {
            break;
        }
        restack();
        moved = true;
    }
    // Runs even when no card changed, since plain scrolling also has to move the composer and the
    // lists.
    placeLiveWidgets();
    return moved;
}

// Creates, moves and removes the real widgets for the cards in view. It needs up-to-date layouts
// and tops, so it runs at the end of settleVisible().
void ThreadView::placeLiveWidgets() {
    const int scroll = verticalScrollBar()->value();
    const auto [from, to] = visibleRange();
    QHash<QString, RequestTicketAttachmentList*> shown;
    bool composerPlaced = false;
    for (int i = from; i < to; ++i) {
        const CommentCard& card = *cards_[i];
        for (const CommentBody& body : card.bodies) {
            if (body.attachments.isNull()) {
                continue;
            }
            // take() moves a list that is still in view out of the old map. What remains there at
            // the end belongs to comments out of view and is deleted.
            RequestTicketAttachmentList* list = attachments_.take(body.comment->id);
            if (!list) {
                list = new RequestTicketAttachmentList(container_, body.comment->attachments,
                                                       viewport());
                // A child created after its parent became visible stays hidden until shown.
                list->show();
            }
            // Card coordinates to viewport coordinates: a card with top 124 at scroll 100 puts its
            // parts 24 px below the viewport's upper edge and kSide to the right.
            list->setGeometry(body.attachments.translated(kSide, tops_[i] - scroll));
            shown.insert(body.comment->id, list);
        }
        for (const CommentBody& body : card.bodies) {
            if (composer_ && !body.composer.isNull()) {
                composer_->setGeometry(body.composer.translated(kSide, tops_[i] - scroll));
                composer_->show();
                composerPlaced = true;
            }
        }
    }
    if (composer_ && !composerPlaced) {
        // Kept alive out of view, so its focus and text survive scrolling.
        composer_->move(0, -composer_->height() - 100);
    }
    qDeleteAll(attachments_);
    attachments_ = std::move(shown);
}

// Brings the composer widget in line with composerHost_: creates or removes it, measures it, lays
// out the cards concerned and scrolls the host card into view. A host missing from the loaded
// comments counts as none; the next setComments() looks again.
void ThreadView::syncComposer() {
    const int host = composerHost_.isEmpty() ? -1 : cardOf(composerHost_);
    if (host < 0) {
        if (composer_) {
            composer_->removeEventFilter(this);
            composer_->hide();
            // Deletion waits for the event loop, so a handler of the composer that is still
            // running, and may have caused this very change, can finish first.
            composer_->deleteLater();
            composer_ = nullptr;
        }
    } else if (!composer_) {
        composer_ =
            new RecordCommentComposer(container_, thread_, RecordCommentLook::ticket, viewport());
        // Lets eventFilter() notice when the composer's own layout changes its height.
        composer_->installEventFilter(this);
    }
    const int width = cardWidth();
    for (int i = 0; i < cardCount(); ++i) {
        CommentCard& card = *cards_[i];
        const bool holds = i == host;
        if (holds) {
            const bool isReply = card.comment.id != composerHost_;
            // The width layoutBody() will give the composer, needed beforehand to ask for its
            // height. A 400 px card leaves 400 - 24 - 34 = 342, and a reply loses kReplyIndent and
            // another 24 for its bubble. A change to the paddings has to be made in both places.
            const int room =
                width - 2 * kPadX - kTextIndent - (isReply ? kReplyIndent + 2 * kPadX : 0);
            card.composerHeight = composer_->hasHeightForWidth()
                                      ? composer_->heightForWidth(std::max(1, room))
                                      : composer_->sizeHint().height();
            // A reply behind "View n Replies" shows its composer: the card opens.
            if (isReply) {
                card.expanded = true;
            }
        }
        // The card the composer comes to and the one it leaves.
        if (holds || !card.composerAt.isEmpty()) {
            // The layout comes after composerHeight and expanded are set, because it reads both.
            if (width > 0) {
                layoutCard(card, width);
            } else {
                card.laidWidth = -1;
            }
        }
    }
    restack();
    settleVisible();
    // Read after settleVisible(), which may have moved the host card.
    if (host >= 0 && composer_) {
        // The composer's card into view.
        const int top = tops_[host];
        const int bottom = top + cards_[host]->height;
        QScrollBar* bar = verticalScrollBar();
        if (bottom > bar->value() + viewport()->height()) {
            // Aligns the card's bottom with the viewport's, unless that would push its top out of
            // sight. In a 500 px viewport a card from 300 to 700 scrolls to 200; one from 300 to
            // 900 scrolls to 300, so its beginning shows.
            bar->setValue(std::min(top, bottom - viewport()->height()));
        } else if (top < bar->value()) {
            bar->setValue(top);
        }
    }
    viewport()->update();
}

void ThreadView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int width = cardWidth();
    // The composer's height depends on the width, so it is measured again just for a change of
    // width, not for one of height alone.
    if (width != width_) {
        width_ = width;
        if (composer_) {
            syncComposer();
        }
    }
    // Only the cards in view are laid out again; the rest when they come into view.
    updateScrollRange();
    settleVisible();
    viewport()->update();
}

// Replaces the base class's shifting of the viewport: cards are painted from the scroll value and
// the live widgets are placed by settleVisible(), so the whole viewport is repainted.
void ThreadView::scrollContentsBy(int, int) {
    if (settleVisible()) {
        updateScrollRange();
    }
    viewport()->update();
}

// Paints from the finished layouts and computes none; settleVisible() has to have run for the
// cards in view.
void ThreadView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const QColor onSurface = theme.colorScheme.onSurface;
    const QColor muted = textColor(theme, AppTextColorRole::mutedText);
    const QColor brand = colors.brandText;
    const int scroll = verticalScrollBar()->value();
    const QRect clip = event->rect();
    const qreal dpr = devicePixelRatioF();
    const auto [from, to] = visibleRange();
    for (int i = from; i < to; ++i) {
        const CommentCard& card = *cards_[i];
        const QPointF origin(kSide, tops_[i] - scroll);
        const QRectF box(origin, QSizeF(card.laidWidth, card.height));
        // Skips cards outside the exposed area, which keeps partial repaints cheap.
        if (!box.toAlignedRect().intersects(clip)) {
            continue;
        }
        painter.save();
        painter.translate(origin);
        painter.setPen(QPen(colors.subtleBorder, 1));
        painter.setBrush(colors.panelBg);
        // The half-pixel inset puts the 1 px pen onto whole pixels; without it the antialiased
        // border would blur over two.
        painter.drawRoundedRect(
            QRectF(0, 0, card.laidWidth, card.height).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        for (const QRectF& bubble : card.replyBubbles) {
            painter.setPen(QPen(colors.subtleBorder, 1));
            painter.setBrush(theme.colorScheme.surface);
            painter.drawRoundedRect(bubble.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        for (std::size_t b = 0; b < card.bodies.size(); ++b) {
            const CommentBody& body = card.bodies[b];
            const RecordComment& comment = *body.comment;
            QImage picture;
            if (comment.authorProfile && !comment.authorProfile->isEmpty()) {
                picture = images_->disc(comment.authorProfile, kAvatar, dpr);
            }
            RequestTicketAvatar::paint(painter, body.avatar, comment.authorName, picture,
                                       std::nullopt, theme);
            painter.setPen(onSurface);
            painter.setFont(nameFont_);
            painter.drawText(body.namePos, body.nameShown);
            painter.setPen(muted);
            painter.setFont(dateFont_);
            painter.drawText(body.datePos, body.dateShown);
            if (body.text) {
                QList<QTextLayout::FormatRange> selection;
                // Anchor and position are cursor positions in one body's text, in either order: an
                // anchor of 9 and a position of 4 mark 5 characters from 4. Equal values mean no
                // selection.
                if (selCard_ == i && selBody_ == static_cast<int>(b) && selAnchor_ != selPos_) {
                    QTextLayout::FormatRange range;
                    range.start = std::min(selAnchor_, selPos_);
                    range.length = std::abs(selPos_ - selAnchor_);
                    range.format.setBackground(palette().highlight());
                    range.format.setForeground(palette().highlightedText());
                    selection.append(range);
                }
                painter.setPen(onSurface);
                body.text->draw(&painter, body.textPos, selection);
            }
        }
        painter.setFont(linkFont_);
        painter.setPen(brand);
        for (const CardLink& link : card.links) {
            // This link has its own chevron and font, so the link font is set again afterwards for
            // the links that follow.
            if (link.kind == LinkKind::viewReplies) {
                QPainterPath chevron;
                const QPointF c(link.rect.left() + 7, link.rect.center().y());
                chevron.moveTo(c + QPointF(-4, -2));
                chevron.lineTo(c + QPointF(0, 2));
                chevron.lineTo(c + QPointF(4, -2));
                painter.setPen(QPen(brand, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(chevron);
                painter.setFont(withTextStyle(font(), AppTextStyle{13, 500}));
                painter.setPen(brand);
                painter.drawText(link.rect.adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 link.label);
                painter.setFont(linkFont_);
            } else {
                painter.drawText(link.rect, Qt::AlignVCenter | Qt::AlignLeft, link.label);
            }
        }
        // The frame shows while the view has the keyboard focus; the remembered link itself stays
        // when the focus leaves.
        if (const auto [focusCard, focusLink] = focusedLink(); focusCard == i && hasFocus()) {
            painter.setPen(QPen(brand, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(card.links[focusLink].rect.adjusted(-4, -1, 4, 1), 4, 4);
        }
        painter.restore();
    }
}

// Finds what lies under a viewport point: a link first, then a text position, otherwise the card
// alone. Outside the cards the returned Hit is as default-built.
ThreadView::Hit ThreadView::hitAt(const QPoint& pos) const {
    Hit hit;
    const int y = pos.y() + verticalScrollBar()->value();
    const auto found = std::upper_bound(tops_.begin(), tops_.end(), y);
    const int index = static_cast<int>(found - tops_.begin()) - 1;
    if (index < 0 || index >= cardCount()) {
        return hit;
    }
    const CommentCard& card = *cards_[index];
    const QPointF local(pos.x() - kSide, y - tops_[index]);
    // The search above also finds a card for points in the gap below it, which are sorted out
    // here.
    if (local.y() > card.height) {
        return hit;
    }
    hit.card = index;
    for (int l = 0; l < card.links.size(); ++l) {
        // Two extra pixels on each side make the small labels easier to hit.
        if (card.links[l].rect.adjusted(-2, -2, 2, 2).contains(local)) {
            hit.link = l;
            return hit;
        }
    }
    for (std::size_t b = 0; b < card.bodies.size(); ++b) {
        const CommentBody& body = card.bodies[b];
        if (!body.text) {
            continue;
        }
        const QRectF area = body.text->boundingRect().translated(body.textPos);
        if (!area.adjusted(0, -2, 0, 2).contains(local)) {
            continue;
        }
        const QPointF in = local - body.textPos;
        for (int l = 0; l < body.text->lineCount(); ++l) {
            const QTextLine line = body.text->lineAt(l);
            // The 4 px of slack bridge the space between lines, since a 16 px line in a 19.5 px
            // step leaves 3.5 px uncovered. Where two lines overlap because of it, the upper one
            // wins.
            if (in.y() >= line.y() && in.y() < line.y() + line.height() + 4) {
                hit.body = static_cast<int>(b);
                hit.cursor = line.xToCursor(in.x());
                return hit;
            }
        }
    }
    return hit;
}

void ThreadView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Kept until the release, which compares both ends of the click.
    pressed_ = hitAt(event->position().toPoint());
    if (pressed_.link < 0 && pressed_.body >= 0) {
        selCard_ = pressed_.card;
        selBody_ = pressed_.body;
        selAnchor_ = selPos_ = pressed_.cursor;
        selecting_ = true;
    } else if (pressed_.link < 0) {
        // A press beside any text clears the selection, while a press on a link leaves it as it
        // was.
        selCard_ = selBody_ = -1;
        selecting_ = false;
    }
    // The mouse reason keeps focusInEvent() from moving on to a link, as it does for Tab.
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
}

void ThreadView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A drag stays in the body where it began. Above the text it selects to the start, below it to
    // the end, so leaving the comment does not lose the selection.
    if (selecting_ && selCard_ >= 0 && selCard_ < cardCount()) {
        const CommentCard& card = *cards_[selCard_];
        const CommentBody& body = card.bodies[selBody_];
        const QPointF in =
            QPointF(pos.x() - kSide, pos.y() + verticalScrollBar()->value() - tops_[selCard_]) -
            body.textPos;
        const int count = body.text->lineCount();
        int cursor = selPos_;
        if (in.y() < 0) {
            cursor = 0;
        } else if (count > 0) {
            const QTextLine last = body.text->lineAt(count - 1);
            if (in.y() >= last.y() + last.height()) {
                cursor = static_cast<int>(body.text->text().size());
            } else {
                for (int l = 0; l < count; ++l) {
                    const QTextLine line = body.text->lineAt(l);
                    // Takes the first line whose bottom lies below the pointer, so a pointer
                    // between two lines counts for the lower one.
                    if (in.y() < line.y() + line.height()) {
                        cursor = line.xToCursor(in.x());
                        break;
                    }
                }
            }
        }
        if (cursor != selPos_) {
            selPos_ = cursor;
            viewport()->update();
        }
        return;
    }
    const Hit hit = hitAt(pos);
    viewport()->setCursor(hit.link >= 0   ? Qt::PointingHandCursor
                          : hit.body >= 0 ? Qt::IBeamCursor
                                          : Qt::ArrowCursor);
}

void ThreadView::mouseReleaseEvent(QMouseEvent* event) {
    selecting_ = false;
    const Hit hit = hitAt(event->position().toPoint());
    // Takes the pressed hit and resets it in one step. A link acts when press and release fall on
    // the same link of the same card; sliding off before releasing cancels the click.
    const Hit pressed = std::exchange(pressed_, Hit{});
    if (hit.link >= 0 && hit.card == pressed.card && hit.link == pressed.link) {
        // Copied: the action may rebuild this card's links.
        const CommentCard& card = *cards_[hit.card];
        const CardLink link = card.links[hit.link];
        activate(card, link);
    }
}

// Single entry point for a link, whether from mouse, keyboard or a screen reader.
void ThreadView::activate(const CommentCard& card, const CardLink& link) {
    RecordCommentComposerNotifier& composer =
        container_.read(recordCommentComposerProvider(thread_));
    // A copy, because expanding the card or changing the composer's state lays cards out again and
    // clears the bodies this is read from.
    const RecordComment comment = *card.bodies[link.body].comment;
    switch (link.kind) {
    case LinkKind::viewReplies: {
        auto& mutableCard = const_cast<CommentCard&>(card);
        mutableCard.expanded = true;
        layoutCard(mutableCard, cardWidth());
        restack();
        settleVisible();
        viewport()->update();
        // The keyboard goes on to the first reply's links, where the pressed one stood.
        if (focusKind_ == LinkKind::viewReplies && focusId_ == comment.id) {
            const int index = cardOf(comment.id);
            for (int l = 0; index >= 0 && l < mutableCard.links.size(); ++l) {
                // Body 0 is the top-level comment, so the first link with a higher body belongs to
                // the first reply. The focused "view replies" link no longer exists after
                // expanding, and without this step the focus would be lost.
                if (mutableCard.links[l].body > 0) {
                    focusLink(index, l);
                    break;
                }
            }
        }
        break;
    }
    case LinkKind::reply:
        // Changes the notifier's state; the listener set up in the constructor then moves the
        // composer through syncComposer(). The same goes for beginEdit().
        composer.beginReply(comment);
        break;
    case LinkKind::edit:
        composer.beginEdit(comment);
        break;
    case LinkKind::history:
        // The returned task is not awaited; a QCoro task starts at once and goes on by itself when
        // its handle is dropped.
        showRecordCommentHistorySideSheet(this, container_, comment, thread_);
        break;
    }
}

// The selected part of one body's text. The stored indexes are checked again because a reload or a
// new layout may have left fewer cards or bodies than when the selection was made.
QString ThreadView::selectedText() const {
    if (selCard_ < 0 || selCard_ >= cardCount() || selAnchor_ == selPos_) {
        return {};
    }
    const CommentCard& card = *cards_[selCard_];
    if (selBody_ < 0 || selBody_ >= static_cast<int>(card.bodies.size()) ||
        !card.bodies[selBody_].text) {
        return {};
    }
    const QString text = card.bodies[selBody_].text->text();
    const int from = std::min(selAnchor_, selPos_);
    return text.mid(from, std::abs(selPos_ - selAnchor_));
}

// Selects a comment's whole text. Nothing changes when the id is unknown, the comment has no text,
// or it is a reply still behind the "view replies" link.
void ThreadView::selectTextOf(const QString& commentId) {
    const int index = cardOf(commentId);
    if (index < 0) {
        return;
    }
    const CommentCard& card = *cards_[index];
    for (std::size_t b = 0; b < card.bodies.size(); ++b) {
        if (card.bodies[b].comment->id == commentId && card.bodies[b].text) {
            selCard_ = index;
            selBody_ = static_cast<int>(b);
            selAnchor_ = 0;
            selPos_ = static_cast<int>(card.bodies[b].text->text().size());
            viewport()->update();
            return;
        }
    }
}

void ThreadView::copySelection() const {
    const QString text = selectedText();
    // Without a selection the clipboard keeps its content.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

void ThreadView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    const auto [focusCard, focusLink] = focusedLink();
    const bool pressKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Space;
    // Enter or Space acts on the focused link as a click would; without one, the key falls through
    // to the base class and its scrolling.
    if (pressKey && focusCard >= 0 && event->modifiers() == Qt::NoModifier) {
        // Copied: the action may rebuild this card's links.
        const CardLink link = cards_[focusCard]->links[focusLink];
        activate(*cards_[focusCard], link);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// The focus is stored as a comment id and a link kind, and turned into indexes on demand, so it
// survives a new layout or a reload. {-1, -1} when the comment or that link is no longer there.
std::pair<int, int> ThreadView::focusedLink() const {
    if (focusId_.isEmpty()) {
        return {-1, -1};
    }
    const int index = cardOf(focusId_);
    if (index < 0) {
        return {-1, -1};
    }
    const CommentCard& card = *cards_[index];
    for (int l = 0; l < card.links.size(); ++l) {
        const CardLink& link = card.links[l];
        if (link.kind == focusKind_ && card.bodies[link.body].comment->id == focusId_) {
            return {index, l};
        }
    }
    return {-1, -1};
}

// Needs a laid-out card and valid indexes, as stepLink() and activate() provide. It stores the
// focus, scrolls the link into view with 4 px to spare and announces it.
void ThreadView::focusLink(int index, int l) {
    const CommentCard& card = *cards_[index];
    const CardLink& link = card.links[l];
    focusId_ = card.bodies[link.body].comment->id;
    focusKind_ = link.kind;
    // The link into view.
    QScrollBar* bar = verticalScrollBar();
    const int top = tops_[index] + static_cast<int>(link.rect.top()) - 4;
    const int bottom = tops_[index] + static_cast<int>(std::ceil(link.rect.bottom())) + 4;
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom > bar->value() + viewport()->height()) {
        bar->setValue(bottom - viewport()->height());
    }
    // setValue() with an unchanged value triggers nothing, so the cards are settled here in any
    // case.
    settleVisible();
    viewport()->update();
    announceFocus();
}

// Moves the focus to the next or previous link, across cards if needed. False at either end of the
// thread, which lets the keyboard focus leave the view.
bool ThreadView::stepLink(bool next) {
    const int width = cardWidth();
    if (width <= 0 || cards_.empty()) {
        return false;
    }
    auto [index, l] = focusedLink();
    if (index < 0) {
        // From the edge of the cards in view.
        const auto [from, to] = visibleRange();
        index = next ? from : std::max(from, to - 1);
        // Start values just outside the card. Forward, -1 + 1 gives link 0. Backward, the huge
        // number is cut to the link count, so with 3 links min(max, 3) - 1 gives link 2. The same
        // values serve on entering the neighbouring card below.
        l = next ? -1 : std::numeric_limits<int>::max();
    }
    while (index >= 0 && index < cardCount()) {
        CommentCard& card = *cards_[index];
        // A card out of view may have no current layout and therefore no usable links, so it is
        // laid out before they are counted.
        if (card.laidWidth != width) {
            layoutCard(card, width);
            restack();
        }
        const int count = static_cast<int>(card.links.size());
        l = next ? l + 1 : std::min(l, count) - 1;
        if (l >= 0 && l < count) {
            focusLink(index, l);
            return true;
        }
        index += next ? 1 : -1;
        l = next ? -1 : std::numeric_limits<int>::max();
    }
    return false;
}

void ThreadView::announceFocus() {
    // Skips the work when no assistive technology listens or the view does not have the focus.
    if (!hasFocus() || !QAccessible::isActive()) {
        return;
    }
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(this)) {
        if (QAccessibleInterface* item = face->focusChild(); item && item != face) {
            QAccessibleEvent event(item, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

bool ThreadView::focusNextPrevChild(bool next) {
    // While a link takes the focus, Tab is used up here. When the focus sits in a child such as
    // the composer, or no link is left, Qt's normal order applies.
    if (hasFocus() && stepLink(next)) {
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void ThreadView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        // Forgetting the old link makes stepLink() begin at the cards in view: Tab enters at the
        // upper end, Shift+Tab at the lower.
        focusId_.clear();
        stepLink(event->reason() == Qt::TabFocusReason);
    }
    viewport()->update();
}

void ThreadView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Card and body indexes of what is in view, from top to bottom. A position in this list is the
// slot number of the accessible items, so its order must match what childAt() and focusChild()
// look up.
std::vector<std::pair<int, int>> ThreadView::shownBodies() const {
    std::vector<std::pair<int, int>> shown;
    if (cardWidth() <= 0) {
        return shown;
    }
    const auto [from, to] = visibleRange();
    for (int i = from; i < to; ++i) {
        if (cards_[i]->laidWidth < 0) {
            continue;
        }
        for (int b = 0; b < static_cast<int>(cards_[i]->bodies.size()); ++b) {
            shown.emplace_back(i, b);
        }
    }
    return shown;
}

// The indexes have to come from a current shownBodies(), as they are not checked here. The name
// has the unshortened header and then the text, if there is any.
QString ThreadView::accessibleNameOf(int index, int b) const {
    const CommentBody& body = cards_[index]->bodies[b];
    QString name = headerOf(body);
    if (body.text) {
        name += QStringLiteral(": ") + body.text->text();
    }
    return name;
}

QString ThreadView::accessibleDateOf(int index, int b) const {
    return cards_[index]->bodies[b].dateShown;
}

// The visible labels double as action names; actOn() finds the link again by the same label and
// body.
QStringList ThreadView::actionsOf(int index, int b) const {
    QStringList labels;
    for (const CardLink& link : cards_[index]->links) {
        if (link.body == b) {
            labels << link.label;
        }
    }
    return labels;
}

void ThreadView::actOn(int index, int b, const QString& label) {
    // A screen reader's request can refer to a card that is gone by now.
    if (index < 0 || index >= cardCount()) {
        return;
    }
    const CommentCard& card = *cards_[index];
    for (const CardLink& link : card.links) {
        if (link.body == b && link.label == label) {
            // Copied, as activate() may rebuild the list this link sits in.
            const CardLink copied = link;
            activate(card, copied);
            return;
        }
    }
}

// A reply's area is its bubble. Body 0 gets the card down to the first bubble, or the whole card
// when there are no bubbles, so the areas of one card do not overlap.
QRect ThreadView::bodyRect(int index, int b) const {
    const CommentCard& card = *cards_[index];
    QRectF area;
    if (b > 0 && b - 1 < card.replyBubbles.size()) {
        area = card.replyBubbles[b - 1];
    } else {
        const qreal bottom = card.replyBubbles.isEmpty() ? card.height : card.replyBubbles[0].top();
        area = QRectF(0, 0, card.laidWidth, bottom);
    }
    return area.translated(kSide, tops_[index] - verticalScrollBar()->value()).toAlignedRect();
}

std::pair<int, int> ThreadView::focusedBody() const {
    const auto [index, l] = focusedLink();
    return index < 0 ? std::pair{-1, -1} : std::pair{index, cards_[index]->links[l].body};
}

QString ThreadView::focusedLinkLabel() const {
    const auto [index, l] = focusedLink();
    return index < 0 ? QString() : cards_[index]->links[l].label;
}

void ThreadView::contextMenuEvent(QContextMenuEvent* event) {
    if (selectedText().isEmpty()) {
        return;
    }
    QMenu menu(this);
    // Uses the context of Qt's own text menus, so the entry is translated by Qt's catalogue.
    QAction* copy = menu.addAction(QGuiApplication::translate("QWidgetTextControl", "&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    // exec() blocks until the menu closes; copySelection() then reads the selection as it is at
    // that moment.
    if (menu.exec(event->globalPos()) == copy) {
        copySelection();
    }
}

bool ThreadView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == composer_ && event->type() == QEvent::LayoutRequest) {
        // The composer grew or shrank (a banner, staged files): its card only.
        const int host = cardOf(composerHost_);
        if (host >= 0) {
            CommentCard& card = *cards_[host];
            // The width already reserved for the composer in its card, or 1 when the card has no
            // composer rectangle yet.
            const int room = card.bodies.empty() ? 1 : std::max(1, [&] {
                for (const CommentBody& body : card.bodies) {
                    if (!body.composer.isNull()) {
                        return body.composer.width();
                    }
                }
                return 1;
            }());
            const int height = composer_->hasHeightForWidth() ? composer_->heightForWidth(room)
                                                              : composer_->sizeHint().height();
            // Placing the composer can itself cause another layout request; an unchanged height
            // ends the chain here.
            if (height != card.composerHeight) {
                card.composerHeight = height;
                layoutCard(card, cardWidth());
                restack();
                settleVisible();
                viewport()->update();
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void ThreadView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        for (auto& card : cards_) {
            // Marks each layout as stale. The cards in view are redone at once, the rest when they
            // come into view, keeping their old heights as estimates until then.
            card->laidWidth = -1;
        }
        settleVisible();
        viewport()->update();
    }
}

// Scrolls the comment's card towards the top and returns the link's centre in viewport
// coordinates. No value when the comment is unknown or shows no link with that label.
std::optional<QPoint> ThreadView::linkCentre(const QString& commentId, const QString& label) {
    const int index = cardOf(commentId);
    if (index < 0) {
        return std::nullopt;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(tops_[index]);
    settleVisible();
    const CommentCard& card = *cards_[index];
    for (const CardLink& link : card.links) {
        const bool ofComment = card.bodies[link.body].comment->id == commentId;
        if (ofComment && link.label == label) {
            // Uses the bar's actual value, because the scroll range may have stopped it short of
            // the requested card top.
            const QPointF centre = link.rect.center() + QPointF(kSide, tops_[index] - bar->value());
            return centre.toPoint();
        }
    }
    return std::nullopt;
}

QStringList ThreadView::linkLabels(const QString& commentId) const {
    QStringList labels;
    const int index = cardOf(commentId);
    if (index < 0) {
        return labels;
    }
    const CommentCard& card = *cards_[index];
    for (const CardLink& link : card.links) {
        if (card.bodies[link.body].comment->id == commentId) {
            labels << link.label;
        }
    }
    return labels;
}

QString ThreadView::headerText(const QString& commentId) const {
    const int index = cardOf(commentId);
    if (index >= 0) {
        for (const CommentBody& body : cards_[index]->bodies) {
            if (body.comment->id == commentId) {
                return headerOf(body);
            }
        }
    }
    return {};
}

// No value covers an unknown comment, one without text and a reply that is still collapsed.
std::optional<QString> ThreadView::bodyText(const QString& commentId) const {
    const int index = cardOf(commentId);
    if (index >= 0) {
        for (const CommentBody& body : cards_[index]->bodies) {
            if (body.comment->id == commentId && body.text) {
                return body.text->text();
            }
        }
    }
    return std::nullopt;
}

bool ThreadView::bodyIsItalic(const QString& commentId) const {
    const int index = cardOf(commentId);
    if (index >= 0) {
        for (const CommentBody& body : cards_[index]->bodies) {
            if (body.comment->id == commentId) {
                return body.italic;
            }
        }
    }
    return false;
}

// Null for a comment out of view too, since placeLiveWidgets() deletes its list.
RequestTicketAttachmentList* ThreadView::attachmentsOf(const QString& commentId) const {
    return attachments_.value(commentId);
}

// ---- CommentSheet ----

CommentSheet::CommentSheet(ProviderContainer& container, RecordCommentThread thread,
                           QWidget* parent)
    : QWidget(parent), container_(container), thread_(std::move(thread)) {
    setObjectName(QStringLiteral("RecordCommentSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new record_comment_pieces::SheetHeader(
        QStringLiteral("Comments"), QStringLiteral("0 Comments"), [this] {
            // Looked up at the click, when the sheet sits inside its navigator.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->maybePop();
            }
        });
    header_ = header;
    subtitle_ = header->subtitleLabel();
    // Keeps the label from reading its text as rich text.
    header->titleLabel()->setTextFormat(Qt::PlainText);
    subtitle_->setTextFormat(Qt::PlainText);
    column->addWidget(header_);
    stack_ = new QStackedLayout;
    loading_ = AppLoadingIndicator::centered(35, this);
    view_ = new ThreadView(container_, thread_, this);
    stack_->addWidget(loading_);
    stack_->addWidget(view_);
    column->addLayout(stack_, 1);
    // Listening covers later changes; the call after it shows the state that is already there.
    container_.listen(recordCommentsProvider(thread_), this, [this] { refresh(); });
    refresh();
}

QString CommentSheet::subtitle() const {
    return subtitle_->text();
}

bool CommentSheet::isLoading() const {
    return stack_->currentWidget() == loading_;
}

// Maps the provider's state to one of the three pages: error, thread or loading indicator.
void CommentSheet::refresh() {
    const auto& value = container_.read(recordCommentsProvider(thread_)).state();
    const int count = value.hasValue() ? recordCommentCount(value.value()) : 0;
    subtitle_->setText(QString::number(count) + QStringLiteral(" Comments"));
    // While a retry runs, an old error no longer counts, so the thread or the indicator takes
    // over.
    if (value.hasError() && !value.isLoading()) {
        if (!error_) {
            // The retry callback stays with the error view after this method returns, so it
            // captures a pointer to the container and a copy of the thread instead of the sheet.
            ProviderContainer* container = &container_;
            const RecordCommentThread thread = thread_;
            error_ = new ListErrorView(
                AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                       value.error().message),
                [container, thread] { container->invalidate(recordCommentsProvider(thread)); },
                false, this);
            stack_->addWidget(error_);
        }
        stack_->setCurrentWidget(error_);
        return;
    }
    if (error_) {
        stack_->removeWidget(error_);
        // A retry can lead here from inside the error view's own callback, so the view is removed
        // from the stack now and deleted once control is back in the event loop.
        error_->deleteLater();
        error_ = nullptr;
    }
    // A reload that still carries the old value keeps the thread on screen, and setComments()
    // preserves the layout of unchanged cards.
    if (value.hasValue()) {
        view_->setComments(value.value());
        stack_->setCurrentWidget(view_);
    } else {
        stack_->setCurrentWidget(loading_);
    }
}

// ---- HistorySheet ----

HistorySheet::HistorySheet(ProviderContainer& container, RecordComment comment,
                           RecordCommentThread thread, QWidget* parent)
    : QWidget(parent), container_(container), comment_(std::move(comment)),
      thread_(std::move(thread)) {
    setObjectName(QStringLiteral("RecordCommentHistorySheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new record_comment_pieces::SheetHeader(
        QStringLiteral("Comment Edit History"), QStringLiteral("0 Updates"), {}, [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->maybePop();
            }
        });
    subtitle_ = header->subtitleLabel();
    column->addWidget(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    body_ = new QVBoxLayout(page);
    body_->setContentsMargins(kSide, kTop, kSide, kBottom);
    body_->setSpacing(0);
    // The scroll area takes ownership of the page, which is why it is created without a parent.
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
    container_.listen(recordCommentHistoryProvider(thread_), this, [this] { refresh(); });
    refresh();
}

QString HistorySheet::subtitle() const {
    return subtitle_->text();
}

QStringList HistorySheet::shownContents() const {
    return shown_;
}

bool HistorySheet::isLoading() const {
    return loading_;
}

// Rebuilds the page's content from scratch on each change; the entries are few plain widgets with
// no state to carry over.
void HistorySheet::refresh() {
    const auto& value = container_.read(recordCommentHistoryProvider(thread_)).state();
    if (value.isLoading() && value.hasValue() && content_) {
        // A reload because the comments reloaded: the old entries stay meanwhile.
        return;
    }
    // Takes the labels and the error view along, as they are its children, so error_ has to be
    // reset with it. On the first call the pointer is null, which delete accepts.
    delete content_;
    content_ = nullptr;
    error_ = nullptr;
    shown_.clear();
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCardGap);
    loading_ = false;
    if (value.hasError() && !value.isLoading()) {
        ProviderContainer* container = &container_;
        const RecordCommentThread thread = thread_;
        error_ = new ListErrorView(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                   value.error().message),
            [container, thread] { container->invalidate(recordCommentHistoryProvider(thread)); },
            false, content_);
        column->addWidget(error_);
        subtitle_->setText(QStringLiteral("0 Updates"));
    } else if (!value.hasValue()) {
        loading_ = true;
        column->addWidget(AppLoadingIndicator::centered(35, content_));
        subtitle_->setText(QStringLiteral("0 Updates"));
    } else {
        // The subtitle counts the filtered entries: of 5 entries in the thread, with 2 for this
        // comment and one of those a deletion, it says "1 Updates".
        const QList<RecordCommentHistoryEntry> kept = historyOf(value.value(), comment_.id);
        subtitle_->setText(QString::number(kept.size()) + QStringLiteral(" Updates"));
        for (const RecordCommentHistoryEntry& entry : kept) {
            auto* inner = new QWidget;
            auto* entryColumn = new QVBoxLayout(inner);
            entryColumn->setContentsMargins(0, 0, 0, 0);
            entryColumn->setSpacing(8);
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new RequestTicketAvatar(container_, entry.actorName, entry.actorProfile,
                                                   kAvatar, std::nullopt, inner));
            auto* name = new QLabel(entry.actorName, inner);
            name->setTextFormat(Qt::PlainText);
            name->setTextInteractionFlags(Qt::TextSelectableByMouse);
            applyTextStyle(name, AppTextStyle{14, 600});
            row->addWidget(name);
            // Adds 4 px to the row's spacing of 8, which makes the same 12 px between name and
            // date as kDateGap gives in the thread.
            row->addSpacing(12 - 8);
            auto* date =
                new QLabel(UtilDateTimeParser::formatDateBulletAmPm(entry.createdAt), inner);
            date->setTextFormat(Qt::PlainText);
            date->setTextInteractionFlags(Qt::TextSelectableByMouse);
            applyTextStyle(date, AppTextStyle{12, 400});
            applyTextColor(date, AppTextColorRole::mutedText);
            row->addWidget(date);
            row->addStretch(1);
            entryColumn->addLayout(row);
            // An entry without a recorded text shows as an empty line and goes into shown_ as an
            // empty string, so shownContents() still has one item for each entry.
            const QString content = entry.contentAfter.value_or(QString());
            auto* text = new QLabel(content, inner);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            text->setContentsMargins(kTextIndent, 0, 0, 0);
            applyTextStyle(text, AppTextStyle{13, 400, kLineHeight});
            entryColumn->addWidget(text);
            column->addWidget(new record_comment_pieces::Bubble(inner, content_));
            shown_ << content;
        }
    }
    // Takes up the spare height, so a short history stays at the top of the sheet.
    column->addStretch(1);
    body_->addWidget(content_);
}

} // namespace record_comment_sheet

// Runs until the sheet closes, then ends an edit or reply left open, because the page hides its
// own composer during either. The container comes by reference and has to outlive the wait, while
// the thread is a copy held by the coroutine.
QCoro::Task<void> showRecordCommentSideSheet(QWidget* context, ProviderContainer& container,
                                             RecordCommentThread thread) {
    // The opening widget may be destroyed while the sheet is open; the QPointer then reads as
    // null.
    QPointer<QWidget> opener(context);
    auto* sheet = new record_comment_sheet::CommentSheet(container, thread);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, record_comment_sheet::sheetWidth(context));
    co_await shown;
    // Checked before the provider is read, as neither the page nor the container's state can be
    // taken for granted after the wait.
    if (!opener || container.isDisposed()) {
        co_return;
    }
    RecordCommentComposerNotifier& composer = container.read(recordCommentComposerProvider(thread));
    // An edit drops its draft, whereas a reply is ended through its own call; in any other state
    // the composer is left untouched.
    if (composer.state().isEditing()) {
        composer.cancelDraft();
    } else if (composer.state().isReplying()) {
        composer.cancelReply();
    }
}

// Takes comment and thread by value and moves them into the sheet, so the caller's card may be
// rebuilt while the history is open. Nothing has to be reset after closing.
QCoro::Task<void> showRecordCommentHistorySideSheet(QWidget* context, ProviderContainer& container,
                                                    RecordComment comment,
                                                    RecordCommentThread thread) {
    auto* sheet =
        new record_comment_sheet::HistorySheet(container, std::move(comment), std::move(thread));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, record_comment_sheet::sheetWidth(context));
    co_await shown;
}
