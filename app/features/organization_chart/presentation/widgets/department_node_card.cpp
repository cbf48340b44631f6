/*
 * Paints one department card onto a painter supplied by the caller; the card is a plain object,
 * not a widget. heightFor works out the height from the department, and paint draws from the back
 * to the front: shadow, fill, border, initials tile, names, menu icon, counts and finally the row
 * of avatars. Both rely on the same constants and on the same test for members, so a change in the
 * layout has to be made in both.
 */
#include "features/organization_chart/presentation/widgets/department_node_card.h"

#include "features/organization_chart/presentation/widgets/department_initials_tile.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/organization_chart_texts.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_look.h"
#include "utils/common/sender_avatar_color.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// Besides the selected card, these two colours also serve the circle that counts the remaining
// members.
constexpr QRgb kNodeSelectedBorder = 0xFF1D2AA6;
constexpr QRgb kNodeSelectedFill = 0xFFEBEDFF;
constexpr QRgb kNodeLightBorder = 0xFFDFE2FF;
constexpr qreal kNodeRowGap = 10;
constexpr qreal kNodeCountsHeight = 16;

} // namespace

DepartmentNodeCard::DepartmentNodeCard(const Department& department, bool selected, int childCount,
                                       bool showsMenu)
    : department_(department), selected_(selected), childCount_(childCount), showsMenu_(showsMenu) {
}

// Adds up the rows from top to bottom. The avatar row and its gap count only when the member list
// has entries, the same condition paint uses; if they differed, avatars would fall outside the
// frame or leave an empty strip.
qreal DepartmentNodeCard::heightFor(const Department& department) {
    qreal height = kPadding + kTile + kNodeRowGap + kNodeCountsHeight + kPadding;
    if (!department.members.isEmpty()) {
        height += kNodeRowGap + kStackHeight;
    }
    return height;
}

QRectF DepartmentNodeCard::menuButtonRect() const {
    // A 28-square hit area around the 18 icon, centred on the tile's row.
    return QRectF(kWidth - kPadding - 28, kPadding + (kTile - 28) / 2, 28, 28);
}

// Gives no colour when the department has none, which paint treats differently from a colour that
// equals the primary one.
std::optional<QColor> DepartmentNodeCard::highlightOf(const Department& department,
                                                      const QColor& primary) {
    if (!department.color) {
        return std::nullopt;
    }
    return AppColors::parseHexColor(*department.color, primary);
}

void DepartmentNodeCard::paint(QPainter& painter, const QPointF& topLeft, const Look& look,
                               const AppLocalizations& texts, const QImage& menuIcon,
                               const AvatarImage& avatarImage) const {
    // From here on coordinates are relative to the card's corner. The matching restore() at the
    // end undoes the shift along with the fonts and pens set on the way.
    painter.save();
    painter.translate(topLeft);
    const QRectF box(0, 0, kWidth, height());
    const std::optional<QColor> highlight = highlightOf(department_, look.primary);

    QPainterPath frame;
    frame.addRoundedRect(box, 12, 12);
    // A shadow made from the same outline moved 2 down. The alpha is out of 255, so 51 is 20
    // percent for dark and 10 about 4 percent for light.
    painter.fillPath(frame.translated(0, 2), QColor(0, 0, 0, look.dark ? 51 : 10));

    QColor fill = look.surface;
    // In light mode selection wins over the highlight tint. In dark mode a selected card keeps its
    // tint or plain surface, and only the border shows the selection.
    if (selected_ && !look.dark) {
        fill = QColor::fromRgba(kNodeSelectedFill);
    } else if (highlight) {
        // The tint sits on the surface, so the card stays opaque over the connectors.
        painter.fillPath(frame, look.surface);
        fill = *highlight;
        fill.setAlphaF(look.dark ? 0.14 : 0.06);
    }
    painter.fillPath(frame, fill);
    QColor border = look.dark ? look.outlineVariant : QColor::fromRgba(kNodeLightBorder);
    qreal borderWidth = 1;
    // Here selection wins in both themes, followed by the highlight and then the neutral border.
    if (selected_) {
        border = QColor::fromRgba(kNodeSelectedBorder);
        borderWidth = 1.5;
    } else if (highlight) {
        border = *highlight;
    }
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);

    const QRectF tile(kPadding, kPadding, kTile, kTile);
    DepartmentInitialsTile::paintTile(painter, tile, department_.name, department_.initials(), 8,
                                      13);
    const qreal textLeft = tile.right() + 10;
    // Ends the text 6 short of the menu's hit area, or at the padding when there is no menu.
    const qreal textRight = showsMenu_ ? menuButtonRect().left() - 6 : kWidth - kPadding;
    const QFont nameFont = withTextStyle(painter.font(), appTextTheme().bodyMediumBold);
    painter.setFont(nameFont);
    painter.setPen(look.text);
    const QRectF nameBox(textLeft, kPadding, textRight - textLeft, 20);
    painter.drawText(
        nameBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont).elidedText(department_.name, Qt::ElideRight, nameBox.width()));
    QFont kindFont = withTextStyle(painter.font(), appTextTheme().micro);
    kindFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    painter.setFont(kindFont);
    painter.setPen(look.mutedText);
    painter.drawText(
        QRectF(textLeft, kPadding + 20, textRight - textLeft, 16), Qt::AlignLeft | Qt::AlignVCenter,
        department_.isTopLevel() ? texts.organizationChartTexts().org_top_level()
                                 : texts.organizationChartTexts().org_sub_department());
    // A null icon is simply not drawn, but the text keeps its distance, as textRight depends on
    // showsMenu_ alone.
    if (showsMenu_ && !menuIcon.isNull()) {
        const QRectF button = menuButtonRect();
        painter.drawImage(QRectF(button.center() - QPointF(kMenuIcon / 2, kMenuIcon / 2),
                                 QSizeF(kMenuIcon, kMenuIcon)),
                          menuIcon);
    }

    const qreal countsTop = kPadding + kTile + kNodeRowGap;
    painter.setFont(withTextStyle(painter.font(), appTextTheme().bodySmall));
    painter.setPen(look.text);
    const QString members =
        texts.organizationChartTexts().org_members_count().arg(department_.memberCount);
    const QString subs = texts.organizationChartTexts().org_sub_count().arg(childCount_);
    // The two counts get one half of the card each, aligned to the outer edges, so they cannot run
    // into each other's box.
    painter.drawText(QRectF(kPadding, countsTop, kWidth / 2 - kPadding, kNodeCountsHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, members);
    painter.drawText(QRectF(kWidth / 2, countsTop, kWidth / 2 - kPadding, kNodeCountsHeight),
                     Qt::AlignRight | Qt::AlignVCenter, subs);

    if (!department_.members.isEmpty()) {
        const qreal stackTop = countsTop + kNodeCountsHeight + kNodeRowGap;
        const int shown = int(std::min<qsizetype>(kStackedAvatars, department_.members.size()));
        const QPen ring(look.surface, 2);
        for (int i = 0; i < shown; ++i) {
            const DepartmentMember& member = department_.members[i];
            const QRectF circle(kPadding + i * kAvatarStep,
                                stackTop + (kStackHeight / 2) - kAvatarRadius, 2 * kAvatarRadius,
                                2 * kAvatarRadius);
            // Both an unset callback and a null image lead to the coloured circle with letters.
            const QImage photo = avatarImage ? avatarImage(member) : QImage();
            QPainterPath round;
            round.addEllipse(circle);
            if (!photo.isNull()) {
                // The inner save and restore limit the round clip to this photo; otherwise it
                // would also cut off the ring and the avatars that follow.
                painter.save();
                painter.setClipPath(round);
                painter.drawImage(circle, photo);
                painter.restore();
            } else {
                painter.fillPath(round, senderAvatarColor(member.name));
                painter.setFont(withTextStyle(painter.font(), AppTextStyle{9, 700}));
                painter.setPen(Qt::white);
                // Takes up to two letters of the initials, else the first letter of the name, else
                // a question mark: initials "abc" give "AB", and the name "member" without
                // initials gives "M".
                const QString letters = member.initials.isEmpty()
                                            ? member.name.left(1).toUpper()
                                            : member.initials.left(2).toUpper();
                painter.drawText(circle, Qt::AlignCenter,
                                 letters.isEmpty() ? QStringLiteral("?") : letters);
            }
            // Drawn over the photo or letters in the surface colour, which sets neighbouring
            // avatars apart. The pen is set anew for each circle because the letters change it to
            // white.
            painter.setPen(ring);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
        }
        // Counts from memberCount, not from the length of the list: with a count of 9 and three
        // avatars drawn the circle reads "+6". Zero or a negative difference draws nothing.
        const int extra = department_.memberCount - shown;
        if (extra > 0) {
            const QRectF more(kPadding + shown * kAvatarStep, stackTop, kStackHeight, kStackHeight);
            painter.setPen(ring);
            painter.setBrush(QColor::fromRgba(kNodeSelectedFill));
            painter.drawEllipse(more);
            painter.setFont(withTextStyle(painter.font(), appTextTheme().microSemiBold));
            painter.setPen(QColor::fromRgba(kNodeSelectedBorder));
            painter.drawText(more, Qt::AlignCenter, QStringLiteral("+%1").arg(extra));
        }
    }
    painter.restore();
}
