/*
 * Decides what a contact row offers at its right end and paints the row with it. trailingFor turns
 * the contact's status, its source and the busy flag into a ContactTrailing; the same value then
 * goes to paint for the drawing and to tapRect for the hit area, so both must be given the same
 * card rectangle. The functions keep no state per card. What repeats between cards goes through
 * QPixmapCache, which belongs to the GUI thread, and the contact's own photo, initials and labels
 * are drawn over it each time.
 */
#include "features/contact_book/presentation/widgets/contact_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/image_decode.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/widgets/contact_pending_pill.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

namespace {

constexpr int kCardAvatar = 40;
constexpr int kCardIcon = 24;
// Centres the icon in the tap box: (34 - 24) / 2 = 5.
constexpr int kCardInset = 5;
constexpr int kCardPillGap = 8;

QFont cardFont(const QWidget* context, int size, int weight) {
    return AppTheme::font(ThemeController::themeOf(context), AppTextStyle{size, weight, 1.0});
}

// An icon drawn once per path, size and colour: scrolling paints the same few again and again.
void paintCardIcon(QPainter& painter, const QRectF& box, const QString& icon, const QColor& tint) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("contactCard:%1:%2:%3:%4")
                            .arg(icon)
                            .arg(box.width())
                            .arg(tint.isValid() ? tint.rgba() : 0u)
                            .arg(ratio);
    QPixmap drawn;
    if (!QPixmapCache::find(key, &drawn)) {
        QImage image((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter layer(&image);
            layer.setRenderHint(QPainter::Antialiasing);
            CommonSvg::paint(layer, QRectF(QPointF(0, 0), QSizeF(image.size())), icon, tint);
        }
        drawn = QPixmap::fromImage(std::move(image));
        drawn.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, drawn);
    }
    painter.drawPixmap(box.topLeft(), drawn);
}

// The width the trailing element takes at the card's end.
int trailingWidth(const ContactTrailing& trailing, const QWidget* context) {
    using Element = ContactTrailing::Element;
    // Has to agree with what paint draws, which uses this width both to end the labels and to
    // place the pill. With a pill 60 px wide, a pill followed by a box takes 60 + 8 + 34 = 102.
    switch (trailing.element) {
    case Element::none:
        return 0;
    case Element::loading:
    case Element::icon:
        return ContactCard::kTapBox;
    case Element::pill:
        return ContactPendingPill::sizeFor(context).width();
    case Element::pillThenLoading:
    case Element::pillThenRetry:
        return ContactPendingPill::sizeFor(context).width() + kCardPillGap + ContactCard::kTapBox;
    }
    return 0;
}

} // namespace

// The checks run from the most to the least specific, and the first match wins: a running action,
// then a company member, then the contact's own status. Pending invitations pass the first two
// checks and are settled at the end, because they keep their pill even while busy.
ContactTrailing ContactCard::trailingFor(const Contact& contact, ContactSource source, bool busy,
                                         bool mayChatAsMember) {
    using Element = ContactTrailing::Element;
    using Tap = ContactTrailing::Tap;
    const bool pending = contact.status == ContactStatus::invitationPending;
    const bool member = source == ContactSource::companyDirectory;
    // The tap stays `none` here, so a second tap cannot start the same action while the first one
    // runs.
    if (busy && !pending) {
        return {.element = Element::loading};
    }
    if (member && !pending) {
        // Without the right to chat the member gets the default value: no element, no icon and no
        // tap.
        if (!mayChatAsMember) {
            return {};
        }
        // The status only picks the picture for a member; the tap is `chat` either way.
        return {.element = Element::icon,
                .icon = contact.status == ContactStatus::accountChatted
                            ? QStringLiteral("assets/svgs/contact_profile_icon.svg")
                            : QStringLiteral("assets/svgs/add_friend_icon.svg"),
                .accent = true,
                .tap = Tap::chat};
    }
    // A contact that is not pending gets here only when it is idle and not from the company
    // directory.
    switch (contact.status) {
    case ContactStatus::noAccount:
    case ContactStatus::accountNoChat:
        return {.element = Element::icon,
                .icon = QStringLiteral("assets/svgs/user_plus_icon.svg"),
                .tap = Tap::invite};
    case ContactStatus::accountChatted:
        return {.element = Element::icon,
                .icon = QStringLiteral("assets/svgs/chat_bubble_icon.svg"),
                .accent = true,
                .tap = Tap::chat};
    case ContactStatus::invitationPending:
        break;
    }
    // A pending member shows the pill alone; a pending client can be invited again.
    if (member) {
        return {.element = Element::pill};
    }
    // While the resend runs, the spinner takes the place of the retry icon and there is no tap.
    if (busy) {
        return {.element = Element::pillThenLoading};
    }
    return {.element = Element::pillThenRetry,
            .icon = QStringLiteral("assets/svgs/retry_loop_icon.svg"),
            .accent = true,
            .tap = Tap::resend};
}

QRect ContactCard::tapRect(const QRect& card, const ContactTrailing& trailing,
                           const QWidget* context) {
    Q_UNUSED(context);
    // An empty rectangle contains no point, so a spinner or a lone pill never counts as hit.
    if (trailing.tap == ContactTrailing::Tap::none) {
        return {};
    }
    // QRect::right() is the last pixel inside, hence the + 1 to get the edge. A card at x = 0, 300
    // wide and 64 high, gives 299 - 12 + 1 = 288, so the box starts at x = 254 and y = 15. paint
    // computes its slot with the same formula; change both together.
    const int right = card.right() - kSide + 1;
    return {right - kTapBox, card.top() + (card.height() - kTapBox) / 2, kTapBox, kTapBox};
}

void ContactCard::paintSpinner(QPainter& painter, const QRectF& box, qreal stroke,
                               const QColor& color, qreal angle) {
    painter.save();
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the arc, so the box shrinks by half the stroke to keep the line inside
    // it.
    const qreal half = stroke / 2;
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The start is
    // negated so that a growing angle turns the arc clockwise; its length stays at 270 degrees,
    // three quarters of the circle.
    painter.drawArc(box.adjusted(half, half, -half, -half), int(-angle * 16), 270 * 16);
    painter.restore();
}

// Draws from back to front: the cached frame, the photo or initials, the labels, then the trailing
// element. `spinAngle` matters only for the two loading elements. The painter's state is saved on
// entry and restored at the end, so fonts, pens and hints do not leak into the next card.
void ContactCard::paint(QPainter& painter, const QRect& card, const Contact& contact,
                        const ContactTrailing& trailing, bool selected, const QImage* photo,
                        const QWidget* context, qreal spinAngle) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    const AppSemanticColors& colors = appColors(context);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(card.left() + kSide, card.top() + (card.height() - kCardAvatar) / 2.0,
                      kCardAvatar, kCardAvatar);
    // The card's frame and the avatar's disc are the same for every card of a size: drawn
    // once, they cost a copy per card while scrolling.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QColor fill =
        theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : theme.colorScheme.surface;
    // The key holds the size, the selection, the colours and the pixel ratio, but nothing of the
    // contact. Whatever else is drawn into the frame and can differ between cards has to join the
    // key, or one card would show another's picture.
    const QString frameKey = QStringLiteral("contactCardFrame:%1x%2:%3:%4:%5:%6:%7")
                                 .arg(card.width())
                                 .arg(card.height())
                                 .arg(selected)
                                 .arg(fill.rgba())
                                 .arg(colors.accent.rgba())
                                 .arg(colors.brandTintBg.rgba())
                                 .arg(ratio);
    QPixmap frame;
    if (!QPixmapCache::find(frameKey, &frame)) {
        QImage image((QSizeF(card.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        // Set before painting, so the layer works in logical units: a 300 x 64 card at ratio 2
        // fills an image of 600 x 128 pixels.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is moved into the pixmap; an
            // image must not be taken away under an active painter.
            QPainter layer(&image);
            layer.setRenderHint(QPainter::Antialiasing);
            // The half-pixel inset puts a 1 px outline on whole pixels and keeps it inside the
            // image.
            const QRectF box =
                QRectF(QPointF(0, 0), QSizeF(card.size())).adjusted(0.5, 0.5, -0.5, -0.5);
            // A soft shadow under the card.
            layer.setPen(Qt::NoPen);
            layer.setBrush(QColor(0, 0, 0, theme.isDark() ? 40 : 14));
            layer.drawRoundedRect(box.translated(0, 1), 5, 5);
            layer.setBrush(fill);
            layer.setPen(selected ? QPen(colors.accent, 1) : Qt::NoPen);
            layer.drawRoundedRect(box, 5, 5);
            layer.setPen(Qt::NoPen);
            layer.setBrush(colors.brandTintBg);
            // `disc` is in the list's coordinates, while the image starts at the card's own
            // corner.
            layer.drawEllipse(disc.translated(-card.topLeft()));
        }
        frame = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(frameKey, frame);
    }
    painter.drawPixmap(card.topLeft(), frame);
    if (photo) {
        // The round clip must end with the photo, or it would cut off the labels drawn next.
        painter.save();
        QPainterPath oval;
        oval.addEllipse(disc);
        painter.setClipPath(oval);
        paintImageFitted(painter, disc, *photo, CommonSvgFit::cover);
        painter.restore();
    } else {
        painter.setFont(cardFont(context, 18, 500));
        painter.setPen(colors.accent);
        painter.drawText(disc, Qt::AlignCenter, contact.initials());
    }

    // For a card at x = 0, 300 wide, the disc ends at 12 + 40 = 52 and the labels start at 64.
    // With a 34 px icon they stop at 299 - 12 - 42 = 245, which leaves 181 px.
    const int textLeft = int(disc.right()) + 12;
    const int tail = trailingWidth(trailing, context);
    const int textRight = card.right() - kSide - (tail > 0 ? tail + 8 : 0);
    // A card too narrow for its trailing element would give a negative width; the labels then get
    // none.
    const int textWidth = std::max(0, textRight - textLeft);
    const QFont nameFont = cardFont(context, 14, 600);
    const QFont subFont = cardFont(context, 12, 400);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics subMetrics(subFont);
    const QString subtitle = contact.displaySubtitle();
    // The labels are centred as one block. With a name 17 px high and a subtitle of 15, the block
    // is 17 + 4 + 15 = 36, so in a 64 px card the name starts at 14 and the subtitle at 35.
    // Without a subtitle the name is centred alone.
    const int block = nameMetrics.height() + (subtitle.isEmpty() ? 0 : 4 + subMetrics.height());
    int y = card.top() + (card.height() - block) / 2;
    painter.setFont(nameFont);
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(QRect(textLeft, y, textWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(contact.displayName(), Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        y += nameMetrics.height() + 4;
        painter.setFont(subFont);
        painter.setPen(colors.mutedText);
        painter.drawText(QRect(textLeft, y, textWidth, subMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         subMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
    }

    using Element = ContactTrailing::Element;
    const int right = card.right() - kSide + 1;
    const QRect slot(right - kTapBox, card.top() + (card.height() - kTapBox) / 2, kTapBox, kTapBox);
    const bool pill = trailing.element == Element::pill ||
                      trailing.element == Element::pillThenLoading ||
                      trailing.element == Element::pillThenRetry;
    if (pill) {
        const QSize size = ContactPendingPill::sizeFor(context);
        // `tail` includes the gap and the box when something follows the pill, so the pill ends 8
        // px before the slot, or at the card's inner edge when it stands alone.
        const int left = right - tail;
        ContactPendingPill::paint(
            painter, QPoint(left, card.top() + (card.height() - size.height()) / 2), context);
    }
    if (trailing.element == Element::loading || trailing.element == Element::pillThenLoading) {
        // Insets of 8 on each side leave an 18 px spinner in the 34 px slot, smaller than the icon
        // it stands in for.
        const QRectF spin =
            QRectF(slot).adjusted(kCardInset + 3, kCardInset + 3, -kCardInset - 3, -kCardInset - 3);
        paintSpinner(painter, spin, 2, colors.accent, spinAngle);
    }
    if (trailing.element == Element::icon || trailing.element == Element::pillThenRetry) {
        const QColor tint = trailing.accent  ? colors.accent
                            : theme.isDark() ? theme.colorScheme.onSurface
                                             : QColor();
        CommonSvg::paint(
            painter,
            QRectF(slot.left() + kCardInset, slot.top() + kCardInset, kCardIcon, kCardIcon),
            trailing.icon, tint);
    }
    painter.restore();
}
