/*
 * Works out the texts of a conversation row and paints the row, for the normal list and for the
 * report list. paint() draws what lies behind the content (swipe button, buzz frame, selection
 * tint) and shifts the row's rectangle; paintRow() then lays out avatar, name line and subtitle
 * line inside that rectangle. ConversationRowTexts decides beforehand what each line says, so the
 * painting mostly measures and elides. Swipe, selection and buzz progress are members read at
 * paint time, and icons, long previews and blurred previews are cached because rows repaint at
 * every frame.
 */
#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/kept_cache.h"

#include "features/conversation/presentation/widgets/chat_list/buzz_ring_effect.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_avatar_images.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/text/mention_parser.h"

#include <QAbstractItemView>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kConversationItemPadding = 16;
constexpr int kConversationItemGap = 14;
constexpr QRgb kConversationTimeColor = 0xFF979DD6;
constexpr char kConversationInviteIcon[] = "assets/svgs/invite_chat_icon.svg";
constexpr char kConversationReportIcon[] = "assets/svgs/participant_report_icon.svg";
constexpr char kConversationBadgeIcon[] = "assets/svgs/confidential_badge_icon.svg";
constexpr char kConversationArchiveIcon[] = "assets/svgs/archive_icon.svg";

// The key carries all that shapes the picture, so a dark theme or a second screen gets its own
// pixmap. QPixmapCache may evict entries at any time; a miss just renders again.
QPixmap conversationItemIcon(const char* path, int side, qreal dpr, const QColor& tint = {}) {
    const QString key = QStringLiteral("conversation-item:%1:%2:%3:%4")
                            .arg(QString::fromLatin1(path))
                            .arg(side)
                            .arg(dpr)
                            .arg(tint.isValid() ? tint.rgba() : 0);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = SvgPixmap::render(QString::fromLatin1(path), QSize(side, side), dpr, tint);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

// Zero and negative counts give no badge; 99 stays "99" and 100 becomes "99+".
QString ConversationRowTexts::badgeText(int count) {
    if (count <= 0) {
        return {};
    }
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

QString ConversationRowTexts::previewLine() const {
    return prefix.isEmpty() ? preview : prefix + QStringLiteral(" : ") + preview;
}

// Reduces a message body to one line of at most maxChars characters, plus an ellipsis if more
// follows. A negative maxChars means no limit. Long bodies go through the kept cache, short ones
// are worked out each time.
QString ConversationRowTexts::previewOf(const QString& content, int maxChars) {
    const auto oneLine = [](const QString& text) {
        // One line: mentions read as their names, line breaks as blanks.
        return stripMentionTokens(deltaToPlainText(text)).simplified();
    };
    if (maxChars < 0) {
        return oneLine(content);
    }
    // A long body's preview is kept while the body stays the same text (its buffer, held
    // here, so it cannot be reused for another): rows paint at every frame, and a delta is
    // decoded whole.
    constexpr qsizetype kKeptFrom = 4096;
    struct Kept {
        QString content;
        int maxChars = -1;
        QString preview;
    };
    // Few: each holds a long body that its conversation may since have dropped.
    static KeptCache<const void*, Kept> kept(16);
    if (content.size() >= kKeptFrom) {
        const Kept* found = kept.find(content.constData());
        // The limit has to match as well: a resized row asks with another maxChars and must not
        // get a preview cut for the old width.
        if (found && found->content.size() == content.size() && found->maxChars == maxChars) {
            return found->preview;
        }
    }
    const auto remember = [&content, maxChars](QString preview) {
        if (content.size() >= kKeptFrom) {
            kept.keep(content.constData(), Kept{content, maxChars, preview});
        }
        return preview;
    };
    // A plain body is read from its start until the line is full: white space folds, so
    // a stretch may give fewer characters than it holds, and the next, twice as long, is
    // read then. A delta is decoded whole (its text is not a prefix of its JSON).
    qsizetype taken = std::max<qsizetype>(64, 2 * qsizetype(maxChars));
    // With maxChars = 100 the first pass reads 200 characters, the next 400, and so on. The loop
    // ends when the line overflows or the whole body has been read, which the doubling reaches in
    // a few passes.
    while (true) {
        const bool whole = content.startsWith(u'[') || taken >= content.size();
        QString preview =
            oneLine(whole ? content
                          : deltaLeadingContent(content, int(std::min<qsizetype>(taken, INT_MAX)),
                                                INT_MAX));
        // Strictly greater: a text of exactly maxChars characters gets no ellipsis. If such a text
        // came from a partial read, the loop goes on to learn whether anything follows.
        if (preview.size() > maxChars) {
            // Past the line: the ellipsis shows there is more.
            preview.truncate(maxChars);
            // The cut may fall inside a surrogate pair, as with an emoji; the lone first half
            // would show as a broken glyph, so it goes too.
            if (preview.back().isHighSurrogate()) {
                preview.chop(1);
            }
            return remember(preview + QChar(0x2026));
        }
        if (whole) {
            return remember(preview);
        }
        taken *= 2;
    }
}

// An upper bound on how many characters can fit, found from the narrowest common glyph. At a width
// of 300 and a narrowest advance of 3 it gives 100 + 2 = 102. It errs on the high side so that the
// exact elision is left to the font metrics; a bound too low would end lines before the space is
// used up.
int ConversationRowTexts::previewCharsFor(const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    qreal narrowest = metrics.horizontalAdvance(u' ');
    for (const QChar c : QStringLiteral("il.,'|!:;")) {
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    }
    // Zero-width marks may sit among them; those lines end with the ellipsis a little early.
    return int(std::ceil(std::max<qreal>(0, width) / std::max<qreal>(1, narrowest))) + 2;
}

// Three kinds of row, tested in this order: a pending invitation shows the invitation text and no
// badge, a report row shows a date, and the others show a preview with its sender. Fields not
// filled in stay empty, and the painter takes an empty text as nothing to draw there.
ConversationRowTexts ConversationRowTexts::of(const Conversation& conversation, bool reportMode,
                                              const std::optional<QString>& userId,
                                              const QString& you, const QString& invitation,
                                              int previewChars) {
    ConversationRowTexts texts;
    texts.name = conversation.name.value_or(QString());
    texts.avatarLetter = conversation.avatarLetter();
    texts.pending = conversation.participantStatus == ParticipantStatus::pending;
    // An invitation is muted whatever its unread count; other names stand out just while something
    // is unread.
    texts.mutedName = texts.pending || conversation.unreadCount <= 0;
    if (!reportMode) {
        texts.time = UtilDateTimeParser::formatChatTimestamp(conversation.timestamp);
    }
    if (!texts.pending) {
        texts.badge = badgeText(conversation.unreadCount);
    }
    if (texts.pending) {
        texts.subtitle = invitation;
        return texts;
    }
    if (reportMode) {
        // A conversation without messages falls back to its own creation time; an invalid date
        // leaves the subtitle empty.
        const QDateTime at = conversation.latestMessage ? conversation.latestMessage->createdAt
                                                        : conversation.createdAt;
        texts.subtitle = at.isValid() ? UtilDateTimeParser::formatDateWithAmPm(at) : QString();
        return texts;
    }
    const QString content = conversation.latestMessage ? conversation.latestMessage->previewText()
                                                       : conversation.lastMessage;
    texts.preview = previewOf(content, previewChars);
    // A latest message with nothing to show (a deleted one arrives without text) leaves an
    // empty line, as the archive's rows do, rather than a sender with nothing after it.
    if (texts.preview.isEmpty()) {
        return texts;
    }
    // An unknown answer counts as not mine, so the sender's name is used if there is one.
    if (conversation.latestMessageIsMine(userId).value_or(false)) {
        texts.prefix = you;
    } else if (conversation.latestMessage && !conversation.latestMessage->sender.isEmpty()) {
        texts.prefix = conversation.latestMessage->sender;
    }
    return texts;
}

ConversationListItem::ConversationListItem(QObject* parent) : QStyledItemDelegate(parent) {
}

// The height is the same for every row, so it needs neither the index nor its texts.
QSize ConversationListItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

// Layers are drawn back to front, and rect carries the swipe and shake shifts on to the layers
// after them. The outer save and restore undo the clip, the opacity and the pens set on the way.
void ConversationListItem::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // paintRow() casts the model without a check and relies on this one.
    const auto* model = qobject_cast<const ConversationListModel*>(index.model());
    if (!model) {
        return;
    }
    const QWidget* widget = option.widget;
    const AppThemeData& theme = ThemeController::themeOf(widget);
    const bool dark = theme.colorScheme.isDark();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF rect = option.rect;
    // The shifted row and the growing rings reach past the row's bounds; the clip keeps them off
    // the neighbours.
    painter->setClipRect(option.rect);

    const bool buzzing = index.data(ConversationListModel::BuzzingRole).toBool();
    const QString slug = model->at(index.row()).slug;
    // An empty slug never matches, so rows without one do not all move together when no swipe is
    // under way.
    const qreal swipe = slug == swipeSlug_ && !slug.isEmpty() ? swipeProgress_ : 0;
    if (swipe > 0 && index.data(ConversationListModel::ArchivableRole).toBool()) {
        // The revealed button sits under the row's trailing edge.
        const QRectF button(rect.right() - kSwipeTravel + 1, rect.top(), kSwipeTravel,
                            rect.height());
        QColor wash = QColor::fromRgba(dangerColor);
        wash.setAlphaF(0.12);
        painter->fillRect(button, wash);
        const QPixmap icon = conversationItemIcon(kConversationArchiveIcon, 22,
                                                  painter->device()->devicePixelRatioF(),
                                                  QColor::fromRgba(dangerColor));
        painter->drawPixmap(QPointF(button.center().x() - 11, button.center().y() - 11), icon);
        // A progress of 0.5 moves the row left by half the travel. The surface fill that follows
        // hides the part of the button still covered by the row.
        rect.translate(-swipe * kSwipeTravel, 0);
        painter->fillRect(rect, theme.colorScheme.surface);
    }
    if (buzzing) {
        // At 2040 ms the remainder is 40, the progress 0.02 and the offset -4 pixels.
        const qreal shake =
            still_
                ? 0
                : BuzzRingEffect::shakeOffsetAt(qreal(elapsedMs_ % BuzzRingEffect::shakePeriodMs) /
                                                BuzzRingEffect::shakePeriodMs);
        rect.translate(shake, 0);
        // The inset leaves a margin inside the clip where the shadow and the rings can show.
        const QRectF frame = rect.adjusted(4, 3, -4, -3);
        BuzzRingEffect::paintFrame(painter, frame, theme.colorScheme.surface, dark);
        if (!still_) {
            BuzzRingEffect::paintRings(painter, frame, dark, elapsedMs_);
        }
    }
    // One progress value drives both rows of a selection change: at 0.25 the new row has a quarter
    // of the 10 % tint and the former one the other three quarters.
    qreal tintStrength = 0;
    if (index.data(ConversationListModel::SelectedRole).toBool()) {
        tintStrength = selectionProgress_;
    } else if (!slug.isEmpty() && slug == fadingOutSlug_) {
        tintStrength = 1 - selectionProgress_;
    }
    if (tintStrength > 0) {
        QColor tint = theme.colorScheme.primary;
        tint.setAlphaF(0.10 * tintStrength);
        painter->fillRect(rect, tint);
    }
    // Set after the backgrounds, so a banned row fades its content and not the surface or the tint
    // behind it.
    if (model->at(index.row()).isBanned) {
        painter->setOpacity(0.5);
    }
    paintRow(painter, option, index, rect);
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: the theme's focus colour, inside the row so neighbours keep it.
        keyboard_focus::drawRing(*painter, option.widget,
                                 QRectF(option.rect).adjusted(1, 1, -1, -1), 7);
    }
    painter->restore();
}

// A null image makes the caller draw the letter instead, which covers a missing photo as well as
// one still loading.
QImage ConversationListItem::photoFor(const Conversation& conversation, int side) const {
    if (!avatarImages_ || !conversation.photo || conversation.photo->isEmpty()) {
        return {};
    }
    return avatarImages_->imageFor(*conversation.photo, side);
}

// Lays the row out from its outer edges inwards: the avatar fixes the left limit, then the time,
// bird, badge or invite icon moves the right limit, and the text is elided to what remains. The
// model must be a ConversationListModel, as paint() has checked.
void ConversationListItem::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index, const QRectF& rect) const {
    const auto* model = static_cast<const ConversationListModel*>(index.model());
    const Conversation& conversation = model->at(index.row());
    const AppThemeData& theme = ThemeController::themeOf(option.widget);
    const bool dark = theme.colorScheme.isDark();
    const bool report = model->reportMode();
    const qreal dpr = painter->device()->devicePixelRatioF();
    const QFont smallFont = withTextStyle(option.font, appTextTheme().bodySmall);
    // The preview line spans at most from the avatar's end to the padding.
    const int previewChars = ConversationRowTexts::previewCharsFor(
        smallFont,
        rect.width() - 2 * kConversationItemPadding - kAvatarSize - kConversationItemGap);
    const ConversationRowTexts texts =
        ConversationRowTexts::of(conversation, report, model->userId(), model->youLabel(),
                                 model->invitationLabel(), previewChars);
    // Every text below goes through shaping as it stands.
    longestShaped_ = std::max({longestShaped_, texts.name.size(), texts.time.size(),
                               texts.subtitle.size(), texts.previewLine().size()});
    const QColor onSurface = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();

    // Avatar.
    const QRectF avatar(rect.left() + kConversationItemPadding,
                        rect.top() + (rect.height() - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
    painter->setPen(Qt::NoPen);
    // In the report list a participant's icon takes precedence over the photo, which is then not
    // even requested.
    if (report && conversation.isChatRoleParticipant) {
        painter->setBrush(QColor::fromRgba(brandColor));
        painter->drawEllipse(avatar);
        painter->drawPixmap(QPointF(avatar.center().x() - 11, avatar.center().y() - 11),
                            conversationItemIcon(kConversationReportIcon, 22, dpr, Qt::white));
    } else if (const QImage photo = photoFor(conversation, qRound(kAvatarSize * dpr));
               !photo.isNull()) {
        QPainterPath circle;
        circle.addEllipse(avatar);
        painter->save();
        // Intersecting keeps the row's own clip in force; replacing it would let a circle that
        // sticks out of the row paint over its neighbour. The inner restore drops the circle again
        // for the texts.
        painter->setClipPath(circle, Qt::IntersectClip);
        painter->drawImage(avatar, photo);
        painter->restore();
    } else {
        painter->setBrush(dark ? QColor(0xFF252C5A) : QColor(0xFFDFE2FF));
        painter->drawEllipse(avatar);
        painter->setPen(dark ? QColor(0xFFAEB7FF) : QColor::fromRgba(brandColor));
        painter->setFont(withTextStyle(option.font, AppTextStyle{17, 600}));
        painter->drawText(avatar, Qt::AlignCenter, texts.avatarLetter);
    }

    const qreal left = avatar.right() + kConversationItemGap;
    qreal right = rect.right() - kConversationItemPadding;
    const QFont nameFont = withTextStyle(option.font, appTextTheme().labelLarge);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF smallMetrics(smallFont);
    // Both lines and the 4-pixel gap are centred as one block. With line heights of 20 and 16 in a
    // rectangle 72 high, the block is 40 high and starts 16 pixels down.
    const qreal blockHeight = nameMetrics.height() + 4 + smallMetrics.height();
    const qreal nameTop = rect.top() + (rect.height() - blockHeight) / 2;
    const qreal subtitleTop = nameTop + nameMetrics.height() + 4;

    // Name line, with the time or the bird at its end.
    qreal nameRight = right;
    // Report rows have neither time nor bird, so the name may run to the padding.
    if (!report) {
        if (index.data(ConversationListModel::BuzzingRole).toBool()) {
            const QRectF box(right - 29, nameTop + (nameMetrics.height() - 21) / 2, 29, 21);
            // The bird is 29 pixels square and the box 21 high, so it reaches 4 pixels beyond the
            // box at top and bottom without making the line taller.
            BuzzPeckingBird::paint(painter, box.adjusted(4, 0, 0, 0), elapsedMs_, still_, dpr);
            nameRight = box.left() - 8;
        } else {
            const qreal width = smallMetrics.horizontalAdvance(texts.time);
            painter->setFont(smallFont);
            painter->setPen(QColor::fromRgba(kConversationTimeColor));
            // The extra pixel gives room for rounding, so that the measured text still fits its
            // rectangle.
            painter->drawText(QRectF(right - width, nameTop, width + 1, nameMetrics.height()),
                              Qt::AlignRight | Qt::AlignVCenter, texts.time);
            // An empty time takes no gap either, which leaves the full width to the name.
            nameRight = right - width - (width > 0 ? 8 : 0);
        }
    }
    painter->setFont(nameFont);
    painter->setPen(texts.mutedName ? muted : onSurface);
    painter->drawText(
        QRectF(left, nameTop, qMax<qreal>(0, nameRight - left), nameMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(texts.name, Qt::ElideRight, qMax<qreal>(0, nameRight - left)));

    // Subtitle line: the badge first, from the right.
    const QRectF line(left, subtitleTop, qMax<qreal>(0, right - left), smallMetrics.height());
    // Moves left as the badge or the invite icon takes its place; the text that follows is elided
    // to it.
    qreal lineRight = line.right();
    if (!texts.badge.isEmpty()) {
        const QFont badgeFont = withTextStyle(option.font, appTextTheme().captionSemiBold);
        const QFontMetricsF badgeMetrics(badgeFont);
        const qreal height = badgeMetrics.height() + 4;
        // At least as wide as high, so one digit gets a round badge. The corner radius is half the
        // height but no more than 12.
        const qreal width = qMax(height, badgeMetrics.horizontalAdvance(texts.badge) + 14);
        const QRectF pill(line.right() - width, line.center().y() - height / 2, width, height);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(brandColor));
        painter->drawRoundedRect(pill, qMin<qreal>(12, height / 2), qMin<qreal>(12, height / 2));
        painter->setPen(Qt::white);
        painter->setFont(badgeFont);
        painter->drawText(pill, Qt::AlignCenter, texts.badge);
        lineRight = pill.left() - 8;
    }
    painter->setFont(smallFont);
    painter->setPen(muted);
    if (texts.pending) {
        const QPixmap icon = conversationItemIcon(kConversationInviteIcon, 20, dpr,
                                                  dark ? QColor(Qt::white) : QColor());
        // Measured from the line's end and not from a badge, since a pending row has none. The
        // icon takes 20 pixels and the gap 8.
        lineRight = line.right() - 20;
        painter->drawPixmap(QPointF(lineRight, line.center().y() - 10), icon);
        lineRight -= 8;
        const QFont inviteFont = withTextStyle(option.font, appTextTheme().bodyCompact);
        painter->setFont(inviteFont);
        painter->drawText(
            QRectF(left, line.top(), lineRight - left, line.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(inviteFont)
                .elidedText(texts.subtitle, Qt::ElideRight, qMax<qreal>(0, lineRight - left)));
    } else if (report) {
        painter->drawText(QRectF(left, line.top(), qMax<qreal>(0, lineRight - left), line.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          smallMetrics.elidedText(texts.subtitle, Qt::ElideRight,
                                                  qMax<qreal>(0, lineRight - left)));
    } else {
        const int width = int(qMax<qreal>(0, lineRight - left));
        const QString preview = smallMetrics.elidedText(texts.previewLine(), Qt::ElideRight, width);
        if (index.data(ConversationListModel::ConfidentialRole).toBool()) {
            painter->drawPixmap(QPointF(left, line.center().y() - 8),
                                conversationItemIcon(kConversationBadgeIcon, 16, dpr));
            // The badge icon and its gap take 20 pixels, so the line is elided anew for the
            // narrower width; otherwise its ellipsis would fall outside the blurred picture.
            const int blurredWidth = qMax(0, width - 20);
            const QPixmap blurred = blurredPreview(
                smallMetrics.elidedText(texts.previewLine(), Qt::ElideRight, blurredWidth),
                smallFont, muted, blurredWidth, dpr);
            painter->drawPixmap(QPointF(left + 20, line.top()), blurred);
        } else {
            painter->drawText(QRectF(left, line.top(), width, line.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, preview);
        }
    }

    if (!report) {
        // Ends the half opacity that paint() sets for a banned row, before the divider is filled.
        painter->setOpacity(1);
        QColor divider = onSurface;
        divider.setAlphaF(0.08);
        painter->fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1),
                          dark ? divider : QColor(0xFFEBEDFF));
    }
}

// Draws the text into an image, blurs it through a graphics scene and returns the result sized for
// the given pixel ratio. This is far too slow for each frame, hence the cache, whose key holds the
// text and everything else that affects the picture.
QPixmap ConversationListItem::blurredPreview(const QString& text, const QFont& font,
                                             const QColor& color, int width, qreal dpr) const {
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(text, font.toString())
                            .arg(color.rgba())
                            .arg(width)
                            .arg(dpr);
    if (const QPixmap* cached = blurCache_.object(key)) {
        return *cached;
    }
    // Counts real renders; a cache hit returns before it.
    ++blurRenders_;
    const QFontMetricsF metrics(font);
    // A zero width would give a null image that cannot be painted on, so both sides are at least
    // 1. The height is rounded up so that no part of a line is cut.
    const QSize size(qMax(1, width), qMax(1, int(std::ceil(metrics.height()))));
    // Drawn in device pixels, so the scene below works in one unit.
    QImage sharp(size * dpr, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill they would be blurred along with the
    // text.
    sharp.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read below.
        QPainter p(&sharp);
        p.scale(dpr, dpr);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // A Gaussian blur of sigma 3: the graphics effect's radius is about three sigmas.
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(sharp));
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(9 * dpr);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    // The item takes ownership of the effect and the scene that of the item, so both are freed
    // when the scene goes out of scope.
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage blurred(size * dpr, QImage::Format_ARGB32_Premultiplied);
    blurred.fill(Qt::transparent);
    {
        QPainter p(&blurred);
        // The source rectangle is given because the scene would otherwise use its own bounds,
        // which the blur may extend, and scale them to the image, shifting and shrinking the text.
        scene.render(&p, QRectF(), QRectF(0, 0, size.width() * dpr, size.height() * dpr));
    }
    // Set after the rendering, which works in device pixels. At a ratio of 2 an image 400 pixels
    // wide is then drawn 200 wide.
    blurred.setDevicePixelRatio(dpr);
    auto* pixmap = new QPixmap(QPixmap::fromImage(blurred));
    // Copied before the insert, which hands the pointer over: the cache may delete an object it
    // has no room for, so the pointer must not be used afterwards. The copy is cheap, as QPixmap
    // shares its data.
    const QPixmap result = *pixmap;
    blurCache_.insert(key, pixmap);
    return result;
}
