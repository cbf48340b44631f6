/*
 * Lays out and paints one note card, and reports which part of it a point hits. noteCardInputFor()
 * gathers a note, its unlocked copy and the allowed actions into a NoteCardInput, and the
 * NoteCardLayout constructor turns that and a width into rectangles, elided texts and a preview
 * view. paint() and hitTest() then work from those stored results, so a changed input or width
 * needs a new layout. Text is measured and drawn through cardFont() with the same sizes and
 * weights, which have to stay paired between the constructor and paint().
 */
#include "features/notes/presentation/widgets/note_card.h"

#include "common_widget/delta_content/delta_text_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {

// Fixed pixel sizes that stack the card from top to bottom. The text inside follows the text
// scale, while these heights and gaps do not.
constexpr int kHeaderHeight = 22;
constexpr int kIcon = 16;
constexpr int kIconGap = 10;
constexpr int kPreviewGap = 6;
constexpr int kPlaceholderBar = 10;
constexpr int kTagsGap = 8;
constexpr int kTagHeight = 22;
constexpr int kTagGapX = 6;
constexpr int kTagGapY = 6;
constexpr int kTagPadX = 10;
constexpr int kFooterGap = 8;
constexpr int kFooterHeight = 18;
constexpr QRgb kLockedRed = 0xFFEF4444;
constexpr QRgb kUnlockedGrey = 0xFF757575;
constexpr QRgb kOfferLavender = 0xFF979DD6;

// The theme supplies the font, then its pixel size is replaced by the scaled one. Both measuring
// and drawing go through here, so an elided text still fits its rectangle when the text scale is
// not 1.
QFont cardFont(const QWidget* context, int pixelSize, int weight) {
    QFont font =
        AppTheme::font(ThemeController::themeOf(context), AppTextStyle{pixelSize, weight, 1.0});
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    return font;
}

// Icons drawn as paths on a 24-unit grid, so a frame loads no picture.
void drawPin(QPainter& painter, const QRectF& box, const QColor& color, bool solid) {
    // save() and restore() keep the translation, scale, pen and brush from leaking into the
    // caller's drawing. In a 16-pixel box the scale is 16/24, so the 2-unit pen comes out about
    // 1.3 pixels wide.
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath head;
    head.moveTo(8, 3);
    head.lineTo(16, 3);
    head.lineTo(15, 9);
    head.lineTo(18, 13);
    head.lineTo(6, 13);
    head.lineTo(9, 9);
    head.closeSubpath();
    // Only the head is filled when solid; the needle below it is plain lines and looks the same in
    // both states.
    painter.setBrush(solid ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawPath(head);
    painter.drawLine(QPointF(12, 17), QPointF(12, 22));
    painter.drawLine(QPointF(12, 13), QPointF(12, 17));
    painter.restore();
}

void drawTrash(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(3, 6), QPointF(21, 6));
    QPainterPath bin;
    bin.moveTo(19, 6);
    bin.lineTo(18, 20);
    bin.quadTo(18, 22, 16, 22);
    bin.lineTo(8, 22);
    bin.quadTo(6, 22, 6, 20);
    bin.lineTo(5, 6);
    painter.drawPath(bin);
    QPainterPath lid;
    lid.moveTo(8, 6);
    lid.lineTo(8, 4);
    lid.quadTo(8, 2, 10, 2);
    lid.lineTo(14, 2);
    lid.quadTo(16, 2, 16, 4);
    lid.lineTo(16, 6);
    painter.drawPath(lid);
    painter.restore();
}

void drawLock(QPainter& painter, const QRectF& box, const QColor& color, bool open) {
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(8, 11);
    shackle.lineTo(8, 7);
    // Starts at the left end (8, 7) and sweeps clockwise over the top to (16, 7). A closed lock
    // then gets a line down to the body at y 11, while an open one stops there and leaves a gap of
    // 4 units on the right.
    shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
    if (!open) {
        shackle.lineTo(16, 11);
    }
    painter.drawPath(shackle);
    painter.restore();
}

} // namespace

QString noteCardTagText(const Tag& tag) {
    return tag.name && !tag.name->isEmpty() ? *tag.name : QStringLiteral("-");
}

NoteCardInput noteCardInputFor(const Note& note, const QMap<QString, UnlockedNote>& store,
                               const NoteCardActions& actions, bool selected) {
    // Being in the store is what makes a note count as unlocked, whatever isLocked says. The
    // iterator is read only when the lookup succeeded, as the end iterator must not be
    // dereferenced.
    const auto found = store.constFind(note.id);
    const bool unlocked = found != store.constEnd();
    return NoteCardInput{.title = note.title,
                         .body = unlocked ? found->context : note.context,
                         .tags = note.tags,
                         .pinned = note.isPinned,
                         .selected = selected,
                         .locked = note.isLocked,
                         .unlocked = unlocked,
                         .actions = actions};
}

QList<NoteLockMenuAction> NoteCardInput::lockMenu() const {
    QList<NoteLockMenuAction> items;
    if (!hasLockMenu()) {
        return items;
    }
    // Locking again is offered only while the body is open and the caller supports it, and it
    // comes first in the menu.
    if (unlocked && actions.lockAgain) {
        items.append(NoteLockMenuAction::lock);
    }
    items.append(NoteLockMenuAction::remove);
    items.append(NoteLockMenuAction::change);
    return items;
}

bool NoteCardInput::operator==(const NoteCardInput& other) const {
    // The cheap fields and the tag count are compared first. Equal counts are also what makes
    // indexing other.tags in the loop below valid. Tag order matters: the same tags in another
    // order make the inputs unequal, as the pills would be drawn differently.
    if (title != other.title || body != other.body || pinned != other.pinned ||
        selected != other.selected || locked != other.locked || unlocked != other.unlocked ||
        !(actions == other.actions) || tags.size() != other.tags.size()) {
        return false;
    }
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags[i].id != other.tags[i].id || tags[i].name != other.tags[i].name) {
            return false;
        }
    }
    return true;
}

NoteCardLayout::NoteCardLayout(const NoteCardInput& input, int width, QWidget* context)
    : input_(input), width_(width) {
    // The content width never drops below 40, so cards narrower than 64 still get usable preview
    // and pill widths instead of zero or negative ones.
    const int inner = std::max(40, width - 2 * kPadding);
    int y = kPadding;
    // Header: the title, then the trash and pin icons at the end.
    int iconsRight = width - kPadding;
    // The header is filled from the right edge inwards. At width 300 the pin starts at x 272 and
    // the trash at 246, which leaves the title 224 pixels; without a trash icon it gets 250.
    pin_ = QRect(iconsRight - kIcon, y + (kHeaderHeight - kIcon) / 2, kIcon, kIcon);
    iconsRight = pin_.left() - kIconGap;
    if (input_.showsTrash()) {
        trash_ = QRect(iconsRight - kIcon, pin_.top(), kIcon, kIcon);
        iconsRight = trash_.left() - kIconGap;
    }
    title_ = QRect(kPadding, y, std::max(0, iconsRight - kPadding), kHeaderHeight);
    const QFontMetrics titleMetrics(cardFont(context, 16, 700));
    // simplified() folds line breaks and runs of spaces into single spaces, so a title with
    // several lines is drawn as one.
    elidedTitle_ =
        titleMetrics.elidedText(input_.title.simplified(), Qt::ElideRight, title_.width());
    y += kHeaderHeight + kPreviewGap;

    // The preview: two lines of the body, or two grey bars in its place.
    if (input_.showsBody()) {
        // The source is limited to the first 600 characters and to three lines, one more than the
        // two that are displayed.
        DeltaContentOptions options;
        options.content = input_.body;
        options.maxLines = kPreviewLines;
        options.overflow = DeltaOverflow::ellipsis;
        options.leading = DeltaLeading{kPreviewChars, kPreviewLines + 1};
        options.selectable = false;
        QTextCharFormat style;
        style.setProperty(QTextFormat::FontPixelSize, 14);
        style.setForeground(ThemeController::themeOf(context).colorScheme.onSurfaceVariant());
        options.style = style;
        view_ = std::make_unique<DeltaTextView>(nullptr, std::move(options), context, false,
                                                DeltaTextView::Hooks{});
        // The view is built before its height is asked for below. It stays null for a hidden body,
        // and paint() takes that null as the sign to draw the bars.
        view_->rebuild();
    }
    // Two lines' room whether the body shows or the bars stand in for it, so a lock or a
    // relock keeps the card's height (and the rows below in place).
    const int twoLines = 2 * QFontMetrics(cardFont(context, 14, 400)).lineSpacing();
    const int height = view_ ? std::max(twoLines, view_->heightForWidth(inner)) : twoLines;
    preview_ = QRect(kPadding, y, inner, height);
    // QRect::bottom() is top + height - 1, so the added 1 gives the first free pixel row below the
    // preview.
    y = preview_.bottom() + 1;

    // Tags as pills in a wrapping row.
    if (!input_.tags.isEmpty()) {
        y += kTagsGap;
        const QFontMetrics tagMetrics(cardFont(context, 12, 500));
        const QFontMetricsF tagMetricsF(cardFont(context, 12, 500));
        int x = kPadding;
        int rowTop = y;
        for (const Tag& tag : input_.tags) {
            const QString text = noteCardTagText(tag);
            // Rounded up, and a pixel more: elidedText() cuts a text given exactly its
            // rounded width.
            const int natural = int(std::ceil(tagMetricsF.horizontalAdvance(text))) + 1;
            const int pill = std::min(inner, natural + 2 * kTagPadX);
            // A pill wraps when it would pass the right edge of the content, but the first in a
            // row never does, so a pill of full width cannot cause an empty row. At width 300,
            // pills of 100 start at x 12 and 118; a third at 224 would end at 324, past 288, and
            // goes to the next row.
            if (x > kPadding && x + pill > kPadding + inner) {
                x = kPadding;
                rowTop += kTagHeight + kTagGapY;
            }
            // tagRects_ and tagTexts_ grow together, one entry per tag in input order, because
            // paint() pairs them by index.
            tagRects_.append(QRect(x, rowTop, pill, kTagHeight));
            tagTexts_.append(tagMetrics.elidedText(text, Qt::ElideRight, pill - 2 * kTagPadX));
            x += pill + kTagGapX;
        }
        y = rowTop + kTagHeight;
    }

    // The lock footer.
    const NotesTexts& texts = AppLocalizations::orEnglish(context).notesTexts();
    // A locked note gets the label and others get the offer, if the caller can lock, so at most
    // one of the two rectangles is set. With neither, the card ends right after the tags or
    // preview.
    if (input_.locked) {
        lockLabelText_ = input_.unlocked ? texts.nt_unlocked_note() : texts.nt_locked_note();
        const QFontMetrics metrics(cardFont(context, 12, 600));
        y += kFooterGap;
        // 14 for the lock icon and 6 for the gap. paint() shifts the text by the same 20, so
        // change both together.
        lockLabel_ =
            QRect(kPadding, y, 14 + 6 + metrics.horizontalAdvance(lockLabelText_), kFooterHeight);
        y += kFooterHeight;
    } else if (input_.actions.lock) {
        lockOfferText_ = texts.nt_lock_offer();
        const QFontMetrics metrics(cardFont(context, 11, 400));
        y += kFooterGap;
        // 12 for the icon and 4 for the gap, matching the shift of 16 in paint(). The offer is
        // aligned to the right edge and capped at the content width.
        const int offer = std::min(inner, 12 + 4 + metrics.horizontalAdvance(lockOfferText_));
        lockOffer_ = QRect(width - kPadding - offer, y, offer, kFooterHeight);
        y += kFooterHeight;
    }
    height_ = y + kPadding;
}

// Defined here, where DeltaTextView is a complete type; the header only declares it, and
// std::unique_ptr needs the full type to delete the view.
NoteCardLayout::~NoteCardLayout() = default;

NoteCardHit NoteCardLayout::hitTest(const QPoint& point) const {
    // Points outside the card are rejected first, as the enlarged areas below could otherwise
    // reach past its edges.
    if (point.x() < 0 || point.y() < 0 || point.x() >= width_ || point.y() >= height_) {
        return NoteCardHit::none;
    }
    // The icons take a little more than they draw, as a finger does.
    if (pin_.adjusted(-6, -6, 6, 6).contains(point)) {
        return NoteCardHit::pin;
    }
    // The trash area grows by only 4 on the right. With the pin's 6 on the left this uses up the
    // 10-pixel gap exactly, so the two areas touch without overlapping. The isEmpty() test matters
    // because an unset rectangle, once enlarged, would claim presses in the card's top-left
    // corner.
    if (!trash_.isEmpty() && trash_.adjusted(-6, -6, 4, 6).contains(point)) {
        return NoteCardHit::trash;
    }
    // The label is reported whether or not it has a menu; hasLockMenu() tells the caller that.
    if (!lockLabel_.isEmpty() && lockLabel_.adjusted(-4, -4, 4, 4).contains(point)) {
        return NoteCardHit::lockLabel;
    }
    if (!lockOffer_.isEmpty() && lockOffer_.adjusted(-4, -4, 4, 4).contains(point)) {
        return NoteCardHit::lockOffer;
    }
    return NoteCardHit::card;
}

void NoteCardLayout::paint(QPainter& painter, const QWidget* context, qreal opacity) const {
    const AppThemeData& theme = ThemeController::themeOf(context);
    const AppSemanticColors& colors = appColors(theme);
    painter.save();
    // This replaces any opacity already set on the painter rather than multiplying with it;
    // restore() at the end brings the old one back.
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so antialiasing does not
    // smear it over two rows, and keeps it inside the card.
    const QRectF box = QRectF(0, 0, width_, height_).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(input_.selected ? theme.colorScheme.onSurface : colors.subtleBorder, 1));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(box, kRadius, kRadius);

    painter.setPen(theme.colorScheme.onSurface);
    painter.setFont(cardFont(context, 16, 700));
    painter.drawText(title_, Qt::AlignLeft | Qt::AlignVCenter, elidedTitle_);
    const QColor iconColor = theme.colorScheme.onSurface;
    if (!trash_.isEmpty()) {
        drawTrash(painter, trash_, QColor::fromRgba(kLockedRed));
    }
    drawPin(painter, pin_, input_.pinned ? colors.accent : iconColor, input_.pinned);

    if (view_) {
        painter.save();
        // The view draws from its own origin, so the painter moves to the preview's corner and
        // back again before the tags, which use card coordinates.
        painter.translate(preview_.topLeft());
        view_->paint(painter, QRect(0, 0, preview_.width(), preview_.height()), preview_.width());
        painter.restore();
    } else {
        QColor bar = theme.colorScheme.onSurface;
        bar.setAlphaF(theme.isDark() ? 0.16 : 0.09);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar);
        // The bars take the top 28 pixels of the preview: 10, a gap of 8, then 10. The second is
        // at most 160 wide, and shorter in a narrow card.
        painter.drawRoundedRect(
            QRectF(preview_.left(), preview_.top(), preview_.width(), kPlaceholderBar), 5, 5);
        painter.drawRoundedRect(QRectF(preview_.left(), preview_.top() + kPlaceholderBar + 8,
                                       std::min(kPlaceholderShortBar, preview_.width()),
                                       kPlaceholderBar),
                                5, 5);
    }

    if (!tagRects_.isEmpty()) {
        painter.setFont(cardFont(context, 12, 500));
        QColor pill = colors.accent;
        pill.setAlphaF(theme.isDark() ? 0.22 : 0.08);
        for (qsizetype i = 0; i < tagRects_.size(); ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(pill);
            painter.drawRoundedRect(tagRects_[i], kTagHeight / 2.0, kTagHeight / 2.0);
            painter.setPen(theme.isDark() ? theme.colorScheme.onSurface : colors.accent);
            painter.drawText(tagRects_[i], Qt::AlignCenter, tagTexts_[i]);
        }
    }

    if (!lockLabel_.isEmpty()) {
        const QColor color = QColor::fromRgba(input_.unlocked ? kUnlockedGrey : kLockedRed);
        // The offset of 2 centres the 14-pixel icon in the 18-pixel footer; the 12-pixel icon of
        // the offer uses 3 for the same reason.
        drawLock(painter, QRectF(lockLabel_.left(), lockLabel_.top() + 2, 14, 14), color,
                 input_.unlocked);
        painter.setPen(color);
        painter.setFont(cardFont(context, 12, 600));
        painter.drawText(lockLabel_.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         lockLabelText_);
    } else if (!lockOffer_.isEmpty()) {
        const QColor color = QColor::fromRgba(kOfferLavender);
        drawLock(painter, QRectF(lockOffer_.left(), lockOffer_.top() + 3, 12, 12), color, false);
        painter.setPen(color);
        painter.setFont(cardFont(context, 11, 400));
        painter.drawText(lockOffer_.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         lockOfferText_);
    }
    painter.restore();
}
