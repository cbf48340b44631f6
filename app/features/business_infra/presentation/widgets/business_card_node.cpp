/*
 * Turns a business card into a flat list of drawing steps, then paints, caches and hit-tests the
 * card from that list. The constructor runs layOut() once; it moves down the card with a running
 * y, measures text in the look's fonts and fills the steps, the written lines, the part rectangles
 * and the height. paint() replays the steps in order, so later ones cover earlier ones.
 * paintCached() puts one stored picture in front of paint(), while hit() and rectOf() read the
 * rectangles layOut() left behind. Nothing is laid out again later, so a changed card or look
 * needs a new node.
 */
#include "features/business_infra/presentation/widgets/business_card_node.h"

#include "features/business_infra/domain/markdown/business_infra_markdown.h"
#include "features/business_infra/presentation/widgets/business_infra_labels.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "utils/format/date_time_context.h"
#include "utils/format/util_date_time_parser.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Written as 0xAARRGGBB with full alpha and converted through QColor::fromRgba, which keeps the
// alpha byte; the plain QColor(QRgb) constructor ignores it.
constexpr QRgb kCardOrange = 0xFFFF9800;
constexpr QRgb kCardGreen = 0xFF4CAF50;
constexpr QRgb kCardDangerLight = 0xFFEF4444;
// Sizes are in card units, not device pixels. On a card 320 wide this padding leaves 320 - 2 * 12
// = 296 for the content.
constexpr double kCardPad = 12;
constexpr double kChipGap = 6;
constexpr double kChipHeight = 22;
constexpr double kKeyColumn = 54;

const QString kIconDir = QStringLiteral("assets/svgs/business_infra/");

// Builds the asset path, so "bell" becomes assets/svgs/business_infra/bell.svg. The path is also
// part of the key in cardIconPixmap().
QString cardIcon(const char* name) {
    return kIconDir + QLatin1String(name) + QStringLiteral(".svg");
}

// Changes a copy, so the look's base font stays as it is. The size is rounded because Qt takes
// whole pixel sizes, and weight and italic are set on every call, so neither is inherited from the
// base.
QFont sized(const QFont& base, double px, int weight = QFont::Normal, bool italic = false) {
    QFont font = base;
    font.setPixelSize(int(std::lround(px)));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

// Replaces the colour's alpha instead of multiplying it, so the result does not depend on how
// opaque the input was.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// Keeps a row visible for an empty field; rows that should vanish instead test for emptiness
// themselves.
QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// At most `maxLines` lines of `width`, the last one elided when the text goes on.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks at word boundaries where possible and inside a word otherwise, so one long unbroken
    // name still stays within the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width has to be set before the next createLine(), because it decides how much text
        // this line takes and where the next one starts.
        line.setLineWidth(width);
        // On the last allowed line the whole remaining text is taken, not just what Qt put on this
        // line. With maxLines 2 the first line is stored as laid out and the second holds
        // everything after it, shortened with an ellipsis only if it does not fit.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // The result has at least one entry, so a caller that advances by one line height per entry
    // keeps its spacing.
    if (lines.isEmpty()) {
        lines << QString();
    }
    return lines;
}

// Returns the tinted icon from a cache shared by the nodes. Path, side, colour with alpha and
// pixel ratio all shape the pixels, so all four are in the key; leaving one out would hand back an
// icon in the wrong colour or sharpness.
QPixmap cardIconPixmap(const QString& path, double side, const QColor& color, qreal dpr) {
    static QHash<QString, QPixmap> cache;
    const QString key = path + QLatin1Char('|') + QString::number(side) + QLatin1Char('|') +
                        QString::number(color.rgba(), 16) + QLatin1Char('|') + QString::number(dpr);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return *found;
    }
    // Rounds up so a fractional side is not rendered too small: the pin's 13.2 becomes 14, and
    // paint() scales it into its exact rectangle.
    const int px = int(std::ceil(side));
    QPixmap pixmap = SvgPixmap::render(path, QSize(px, px), dpr, color);
    // Zooming yields a new pixel ratio, and so new keys, at many scales. Dropping the whole cache
    // here bounds it at 513 entries, and icons still in use are rendered again on demand.
    if (cache.size() > 512) {
        cache.clear();
    }
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace

// One step of the drawing: a box, a text or an icon, in card coordinates.
struct BusinessCardNode::Op {
    // The kind decides which fields count: a box uses rect, color, border and radius, a line only
    // the top of rect and color, and an icon keeps its asset path in text.
    enum class Kind { box, text, icon, line };
    Kind kind = Kind::box;
    QRectF rect;
    QColor color;
    QColor border;
    double radius = 0;
    QString text;
    QFont font;
};

BusinessCardLook BusinessCardLook::of(const AppThemeData& theme) {
    const AppSemanticColors& colors = appColors(theme);
    BusinessCardLook look;
    look.surface = theme.colorScheme.surface;
    look.onSurface = theme.colorScheme.onSurface;
    look.secondaryText = theme.colorScheme.onSurfaceVariant();
    look.divider = colors.divider;
    look.accent = colors.accent;
    look.tint = colors.brandTintBg;
    look.dark = theme.isDark();
    // The error colour of the theme is used in dark mode only; light mode has its own fixed red,
    // and the one-off accent below switches the same way.
    look.danger = look.dark ? theme.colorScheme.error : QColor::fromRgba(kCardDangerLight);
    look.oneOffAccent = look.dark ? theme.colorScheme.tertiary() : QColor::fromRgba(0xFF2196F3);
    look.base = AppTheme::font(theme, AppTextTheme().bodyMedium);
    return look;
}

// The card and the look are copied but the texts are kept by reference, so the texts object must
// outlive the node. The layout runs last, once those members are set.
BusinessCardNode::BusinessCardNode(const BusinessCard& card, const BusinessInfraTexts& texts,
                                   const BusinessCardLook& look)
    : card_(card), texts_(texts), look_(look) {
    layOut();
}

// Defined here and not in the header, because destroying the vector of Op needs the complete type,
// which exists only in this file.
BusinessCardNode::~BusinessCardNode() = default;

// The order of the tests is the priority: a card that is link source, selected and hovered at once
// gets the orange frame, since the later tests are never reached.
QColor BusinessCardNode::borderColor(const BusinessCardLook& look, bool selected, bool linkSource,
                                     bool hovered) {
    if (linkSource) {
        return QColor::fromRgba(kCardOrange);
    }
    if (selected) {
        return look.accent;
    }
    if (hovered) {
        return withAlpha(look.accent, 0.6);
    }
    return look.divider;
}

// Follows the same priority as borderColor(), but hovering changes only the colour, so a hovered
// card keeps width 1. The width does not affect the layout, as paint() insets the frame by half of
// it.
double BusinessCardNode::borderWidth(bool selected, bool linkSource, bool hovered) {
    Q_UNUSED(hovered);
    return linkSource ? 2.0 : selected ? 1.5 : 1.0;
}

QColor BusinessCardNode::backgroundColor(const BusinessCardLook& look, bool selected) {
    if (!selected) {
        return look.surface;
    }
    return look.dark ? withAlpha(look.onSurface, 0.08) : look.tint;
}

// Depends only on its arguments, so it can be called without a node; layOut() places the result
// with chipWrap(). The expiry and renewal chips are always there, the reminder chip only when a
// reminder is set.
QList<BusinessCardChip> BusinessCardNode::statusChips(const BusinessCard& card,
                                                      const BusinessInfraTexts& texts,
                                                      const BusinessCardLook& look) {
    QList<BusinessCardChip> chips;
    // Starts as a neutral dash, which is what remains when the card has no expiry date. The
    // branches below change the text and foreground but leave the tint background.
    BusinessCardChip expiry{cardIcon("calendar"), QStringLiteral("—"), look.secondaryText,
                            look.tint};
    if (card.expiry) {
        const int days = card.daysLeft().value_or(0);
        // The formatter is given a date-time, so the plain date is paired with midnight in the
        // context's zone, which keeps it on the same calendar day there.
        const QString date = UtilDateTimeParser::formatDateShort(
            QDateTime(*card.expiry, QTime(0, 0), DateTimeContext::zone()));
        // Only a negative count is expired. For example -1 gives the expired text in the danger
        // colour, 0 and 30 show "0d" and "30d" in orange, and 31 is the first value shown in
        // green.
        if (days < 0) {
            expiry.text = date + QStringLiteral(" · ") + texts.business_infra_expired();
            expiry.foreground = look.danger;
        } else {
            expiry.text = date + QStringLiteral(" · ") + QString::number(days) +
                          QStringLiteral("d ") + texts.business_infra_left();
            expiry.foreground = QColor::fromRgba(days > 30 ? kCardGreen : kCardOrange);
        }
    }
    chips << expiry;
    if (card.autoRenew) {
        const QColor green = QColor::fromRgba(kCardGreen);
        chips << BusinessCardChip{cardIcon("renew"), texts.business_infra_auto_renew(), green,
                                  withAlpha(green, 0.15)};
    } else {
        chips << BusinessCardChip{cardIcon("raised_hand"), texts.business_infra_manual(),
                                  look.secondaryText, look.tint};
    }
    if (card.reminder) {
        const QColor orange = QColor::fromRgba(kCardOrange);
        chips << BusinessCardChip{cardIcon("bell"),
                                  UtilDateTimeParser::formatDateShort(QDateTime(
                                      *card.reminder, QTime(0, 0), DateTimeContext::zone())),
                                  orange, withAlpha(orange, 0.15)};
    }
    return chips;
}

// Appends steps from top to bottom while y tracks the next free position. The local helpers
// capture y and the step list by reference, so the order of the calls below fixes both the
// positions and the painting order.
void BusinessCardNode::layOut() {
    ops_.clear();
    lines_.clear();
    const BusinessCardLook& l = look_;
    const double inner = kWidth - 2 * kCardPad;
    const auto box = [this](QRectF rect, QColor fill, QColor border, double radius) {
        Op op;
        op.kind = Op::Kind::box;
        op.rect = rect;
        op.color = fill;
        op.border = border;
        op.radius = radius;
        ops_.push_back(op);
    };
    // Records the string in lines_ as well, so textLines() returns exactly what is drawn,
    // including any ellipsis. Text must go through this helper to appear there.
    const auto text = [this](QRectF rect, const QString& value, const QFont& font, QColor color) {
        Op op;
        op.kind = Op::Kind::text;
        op.rect = rect;
        op.text = value;
        op.font = font;
        op.color = color;
        ops_.push_back(op);
        lines_ << value;
    };
    const auto icon = [this](QRectF rect, const QString& path, QColor color) {
        Op op;
        op.kind = Op::Kind::icon;
        op.rect = rect;
        op.text = path;
        op.color = color;
        ops_.push_back(op);
    };
    // Only the y of this rectangle matters; paint() picks the horizontal ends itself.
    const auto rule = [this](double y, QColor color) {
        Op op;
        op.kind = Op::Kind::line;
        op.rect = QRectF(0, y, kWidth, 0);
        op.color = color;
        ops_.push_back(op);
    };
    // A pill at (x, y); returns its width.
    const QFont chipFont = sized(l.base, 11, QFont::DemiBold);
    // The width is the text plus 16 for the side padding, and 16 more for an icon with its gap.
    // Text 50 wide with an icon gives 82. It has to agree with the offsets used in the chip helper
    // below.
    const auto chipWidth = [&chipFont](const BusinessCardChip& chip) {
        return QFontMetricsF(chipFont).horizontalAdvance(chip.text) + 16 +
               (chip.icon.isEmpty() ? 0 : 16);
    };
    const auto chip = [&](double x, double y, const BusinessCardChip& c, QColor border) {
        const double w = chipWidth(c);
        box(QRectF(x, y, w, kChipHeight), c.background, border, kChipHeight / 2);
        double tx = x + 8;
        if (!c.icon.isEmpty()) {
            icon(QRectF(tx, y + 4, 14, 14), c.icon, c.foreground);
            tx += 16;
        }
        // Leaves the text its measured width plus 2 in both cases: with an icon the rectangle is w
        // - 24 - 6, and w holds 32 beyond the text; without one it is w - 8 - 6, and w holds 16.
        text(QRectF(tx, y, w - (tx - x) - 6, kChipHeight), c.text, chipFont, c.foreground);
        return w;
    };
    // Chips that wrap inside [left, left + width); returns the height used.
    const auto chipWrap = [&](double left, double y, double width,
                              const QList<BusinessCardChip>& chips, QColor border) {
        double x = left;
        double rowY = y;
        for (const BusinessCardChip& c : chips) {
            const double w = std::min(chipWidth(c), width);
            // The first test keeps a chip that starts a row from wrapping again, which would leave
            // an empty row when the chip is as wide as the area.
            if (x > left && x + w > left + width) {
                x = left;
                rowY += kChipHeight + kChipGap;
            }
            BusinessCardChip fitted = c;
            // Keeping 40 free covers the 32 that an icon and padding need, so a shortened chip
            // ends up at most width - 8 wide.
            if (chipWidth(c) > width) {
                fitted.text =
                    QFontMetricsF(chipFont).elidedText(c.text, Qt::ElideRight, width - 40);
            }
            x += chip(x, rowY, fitted, border) + kChipGap;
        }
        // The last row has no gap below it: two rows use 22 + 6 + 22 = 50. An empty list takes no
        // height at all.
        return chips.isEmpty() ? 0.0 : rowY - y + kChipHeight;
    };

    // Header: the drag handle with the name and its chips, then the three buttons.
    const double buttonsWidth = 3 * kIconButton + 4;
    const double handleLeft = kCardPad + 22;
    const double nameWidth = kWidth - kCardPad - buttonsWidth - 6 - handleLeft;
    const QFont nameFont = sized(l.base, 15, QFont::Bold);
    const QStringList name = wrapped(orDash(card_.name), nameFont, nameWidth, 2);
    const double nameLine = QFontMetricsF(nameFont).height();
    double y = kCardPad;
    icon(QRectF(kCardPad, y + 2, 18, 18), cardIcon("drag"), l.secondaryText);
    for (const QString& line : name) {
        text(QRectF(handleLeft, y, nameWidth, nameLine), line, nameFont, l.onSurface);
        y += nameLine;
    }
    y += 4;
    BusinessCardChip ownership;
    switch (card_.ownershipType) {
    case OwnershipType::privateOwned:
        ownership.icon = cardIcon("padlock");
        ownership.foreground = QColor::fromRgba(0xFF979DD6);
        break;
    case OwnershipType::corporateProfitSharing:
        ownership.icon = cardIcon("handshake");
        ownership.foreground = QColor::fromRgba(kCardOrange);
        break;
    case OwnershipType::maintenanceOnly:
        ownership.icon = cardIcon("wrench");
        ownership.foreground = QColor::fromRgba(kCardGreen);
        break;
    case OwnershipType::oneOffTask:
        ownership.icon = cardIcon("bolt");
        ownership.foreground = l.oneOffAccent;
        break;
    }
    ownership.text = ownershipTypeLabel(texts_, card_.ownershipType);
    // The tint is derived from the foreground, so this has to come after the switch that picks the
    // colour.
    ownership.background = withAlpha(ownership.foreground, 0.15);
    // Reserves room on the same row for the note button and its gap: 180 - 24 - 4 = 152. A longer
    // label is cut to 112, which makes a chip of at most 144.
    const double maxChip = nameWidth - kNoteButton - 4;
    if (chipWidth(ownership) > maxChip) {
        ownership.text =
            QFontMetricsF(chipFont).elidedText(ownership.text, Qt::ElideRight, maxChip - 40);
    }
    const double chipRowY = y;
    const double ownershipWidth = chip(handleLeft, y, ownership, Qt::transparent);
    // Placed right after the chip, so its x depends on the label's width. The button is 2 taller
    // than the chip and therefore starts 1 above it to stay centred.
    note_ = QRectF(handleLeft + ownershipWidth + 4, chipRowY + (kChipHeight - kNoteButton) / 2,
                   kNoteButton, kNoteButton);
    // The icon is drawn smaller than the clickable area: 24 - 2 * 5.4 = 13.2.
    icon(note_.adjusted(5.4, 5.4, -5.4, -5.4), cardIcon("pin"), l.secondaryText);
    y += kChipHeight + kCardPad;
    // The header is never shorter than the buttons with padding above and below, 2 * 12 + 28 = 52,
    // however small the name font is.
    const double headerBottom = std::max(y, kCardPad * 2 + kIconButton);
    // Ends where the buttons begin, at x = 220, but still contains the note button, which is why
    // hit() has to test the note first.
    header_ = QRectF(0, 0, kWidth - kCardPad - buttonsWidth, headerBottom);
    double bx = kWidth - kCardPad - buttonsWidth;
    const double by = kCardPad;
    connect_ = QRectF(bx, by, kIconButton, kIconButton);
    edit_ = QRectF(bx + kIconButton + 2, by, kIconButton, kIconButton);
    remove_ = QRectF(bx + 2 * (kIconButton + 2), by, kIconButton, kIconButton);
    // Leaves the icon 55% of the button: the inset is 6.3 on each side, so a button of 28 shows an
    // icon of 15.4.
    const double inset = kIconButton * (1 - 0.55) / 2;
    icon(connect_.adjusted(inset, inset, -inset, -inset), cardIcon("link"), l.secondaryText);
    icon(edit_.adjusted(inset, inset, -inset, -inset), cardIcon("pencil"), l.secondaryText);
    icon(remove_.adjusted(inset, inset, -inset, -inset), cardIcon("trash"), l.danger);
    rule(headerBottom, l.divider);

    // Body.
    y = headerBottom + kCardPad;
    const QFont lineFont = sized(l.base, 13);
    const QFont smallFont = sized(l.base, 11);
    const double lineH = QFontMetricsF(lineFont).height();
    const double smallH = QFontMetricsF(smallFont).height();
    const double textLeft = kCardPad + 22;
    const double textWidth = kWidth - kCardPad - textLeft;
    // Draws one icon row and moves y past it. The icon is centred on the line height, and the
    // value is shortened to the space right of the icon column.
    const auto bodyLine = [&](const char* iconName, const QString& value) {
        icon(QRectF(kCardPad, y + (lineH - 16) / 2, 16, 16), cardIcon(iconName), l.secondaryText);
        text(QRectF(textLeft, y, textWidth, lineH),
             QFontMetricsF(lineFont).elidedText(value, Qt::ElideRight, textWidth), lineFont,
             l.onSurface);
        y += lineH;
    };
    bodyLine("owner", orDash(card_.owner));
    if (!card_.contact.isEmpty()) {
        text(QRectF(textLeft, y, textWidth, smallH), card_.contact, smallFont, l.secondaryText);
        y += smallH;
    }
    y += 8;
    bodyLine("contract", orDash(card_.contract));
    y += 8;
    bodyLine("badge", texts_.business_infra_internal_pic() + QStringLiteral(" · ") + card_.pic);
    y += 10;
    // The height depends on how many rows the chips need, so y advances by what chipWrap() reports
    // and not by a fixed amount.
    y += chipWrap(kCardPad, y, inner, statusChips(card_, texts_, l), Qt::transparent);
    y += 10;

    // Scope.
    rule(y, l.divider);
    y += 10;
    const QFont scopeFont = sized(l.base, 11, QFont::Bold);
    const double scopeH = QFontMetricsF(scopeFont).height();
    icon(QRectF(kCardPad, y + 3, 16, 16), cardIcon("layers"), l.accent);
    text(QRectF(kCardPad + 22, y, 160, kChipHeight), texts_.business_infra_scope_details(),
         scopeFont, l.secondaryText);
    const BusinessCardChip count{QString(),
                                 QString::number(card_.entities.size()) + QLatin1Char(' ') +
                                     texts_.business_infra_entity_unit(),
                                 l.accent, withAlpha(l.accent, 0.15)};
    // The width is measured first so that the pill ends at the right padding, x = 308, however
    // many digits the count has.
    chip(kWidth - kCardPad - chipWidth(count), y, count, Qt::transparent);
    // The title and the pill share this row, so the taller of the two sets the distance to the
    // next one.
    y += std::max(scopeH, kChipHeight) + 8;
    if (card_.entities.isEmpty()) {
        const QFont italic = sized(l.base, 12, QFont::Normal, true);
        const double h = QFontMetricsF(italic).height();
        text(QRectF(kCardPad, y, inner, h), texts_.business_infra_no_entities(), italic,
             l.secondaryText);
        y += h;
    }
    const QFont entityTitle = sized(l.base, 12, QFont::DemiBold);
    const QFont categoryFont = [&] {
        QFont f = sized(l.base, 9, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        return f;
    }();
    const QFont kvFont = sized(l.base, 11);
    const double kvH = QFontMetricsF(kvFont).height();
    const QColor specBorder = l.divider;
    for (qsizetype i = 0; i < card_.entities.size(); ++i) {
        const BusinessEntity& e = card_.entities.at(i);
        if (i > 0) {
            y += 8;
        }
        const double top = y;
        // The box must be pushed before its content to be painted beneath it, but its height is
        // not known yet. The index is kept instead of a reference, because later push_backs may
        // move the vector's storage.
        const size_t boxIndex = ops_.size();
        box(QRectF(kCardPad, top, inner, 0), l.tint, l.divider, 8);
        const double ex = kCardPad + 8;
        const double ew = inner - 16;
        y += 8;
        const char* iconName = e.category == EntityCategory::server     ? "server"
                               : e.category == EntityCategory::software ? "smartphone"
                                                                        : "briefcase";
        const QString category =
            (e.category == EntityCategory::server     ? texts_.business_infra_category_server()
             : e.category == EntityCategory::software ? QStringLiteral("Software")
                                                      : texts_.business_infra_category_business())
                .toUpper();
        const double titleH = QFontMetricsF(entityTitle).height();
        // The category is measured first and ends at the right edge of the box; the name gets what
        // remains. With a category 50 wide, the name has 280 - 20 - 50 - 6 = 204.
        const double catW = QFontMetricsF(categoryFont).horizontalAdvance(category) + 4;
        icon(QRectF(ex, y + (titleH - 14) / 2, 14, 14), cardIcon(iconName), l.accent);
        text(QRectF(ex + 20, y, ew - 20 - catW - 6, titleH),
             QFontMetricsF(entityTitle)
                 .elidedText(orDash(e.name), Qt::ElideRight, ew - 20 - catW - 6),
             entityTitle, l.onSurface);
        text(QRectF(ex + ew - catW, y, catW, titleH), category, categoryFont, l.secondaryText);
        y += titleH + 6;
        // An empty value draws nothing and leaves y alone, so the rows below close up. Callers can
        // therefore pass optional fields without checking them.
        const auto keyValue = [&](const QString& key, const QString& value, QColor color) {
            if (value.isEmpty()) {
                return;
            }
            text(QRectF(ex, y, kKeyColumn, kvH), key, kvFont, l.secondaryText);
            text(QRectF(ex + kKeyColumn, y, ew - kKeyColumn, kvH),
                 QFontMetricsF(kvFont).elidedText(value, Qt::ElideRight, ew - kKeyColumn), kvFont,
                 color);
            y += kvH + 2;
        };
        // Drops empty values before wrapping and keeps the order of the rest. If none are left,
        // chipWrap() returns 0 and y does not move.
        const auto specs = [&](QList<QPair<const char*, QString>> items) {
            QList<BusinessCardChip> chips;
            for (const auto& [name, value] : items) {
                if (!value.isEmpty()) {
                    chips << BusinessCardChip{cardIcon(name), value, l.onSurface, l.surface};
                }
            }
            y += chipWrap(ex, y, ew, chips, specBorder);
        };
        const auto para = [&](const QString& value, int maxLines, QColor color) {
            for (const QString& line : wrapped(value, kvFont, ew, maxLines)) {
                text(QRectF(ex, y, ew, kvH), line, kvFont, color);
                y += kvH;
            }
        };
        // A missing date becomes an empty string, which keyValue() and specs() then leave out.
        const auto ymd = [](const std::optional<QDate>& date) {
            return date ? BusinessInfraMarkdown::ymd(*date) : QString();
        };
        switch (e.category) {
        case EntityCategory::server:
            keyValue(QStringLiteral("Domain"), e.domain, l.onSurface);
            keyValue(QStringLiteral("IP"), e.ip, l.accent);
            keyValue(QStringLiteral("SSL"), e.ssl, QColor::fromRgba(kCardGreen));
            y += 6;
            specs({{"cpu", e.cpu}, {"memory", e.ram}, {"disk", e.storage}, {"key", e.cred}});
            break;
        case EntityCategory::software:
            keyValue(QStringLiteral("Platform"), e.platform, l.onSurface);
            keyValue(QStringLiteral("Release"), ymd(e.releaseDate), l.accent);
            if (!e.shortDesc.isEmpty()) {
                y += 4;
                para(e.shortDesc, 2, l.secondaryText);
            }
            if (!e.version.isEmpty() || !e.link.isEmpty()) {
                y += 6;
                // The prefix is added only to a real version; a bare "v" would not be empty and
                // would get past the filter in specs().
                specs({{"tag", e.version.isEmpty() ? QString() : QStringLiteral("v") + e.version},
                       {"link", e.link}});
            }
            break;
        case EntityCategory::business:
            if (!e.shortDesc.isEmpty()) {
                para(e.shortDesc, 3, l.onSurface);
            }
            y += 6;
            specs({{"calendar_event", ymd(e.targetDate)}, {"flag", e.status}});
            break;
        }
        y += 8;
        // y now includes the bottom padding, so the box that was pushed with height 0 can be given
        // its real extent.
        ops_[boxIndex].rect.setHeight(y - top);
    }
    y += kCardPad;
    // Rounded up to a whole unit so the last row is not cut off. hit(), size() and both paint
    // methods depend on this value.
    height_ = std::ceil(y);
}

void BusinessCardNode::paint(QPainter& painter, bool selected, bool linkSource,
                             bool hovered) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double bw = borderWidth(selected, linkSource, hovered);
    // A stroke is centred on its path, so the frame is inset by half the pen. At width 1.5 it runs
    // from 0.75 to 319.25, and the outer edge stays on the card's bounds.
    const QRectF frame(bw / 2, bw / 2, kWidth - bw, height_ - bw);
    painter.setPen(QPen(borderColor(look_, selected, linkSource, hovered), bw));
    painter.setBrush(backgroundColor(look_, selected));
    painter.drawRoundedRect(frame, kRadius, kRadius);
    // Icons are rasterised for the device ratio times the zoom, so a ratio of 2 at zoom 3 asks for
    // 6. Both factors are at least 1, so zooming out does not lower the icon resolution; the icon
    // case below caps the product at 8.
    const qreal dpr =
        std::max<qreal>(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0) *
        std::max(1.0, painter.worldTransform().m11());
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Op::Kind::box:
            // A transparent border needs an explicit NoPen, otherwise the box would be outlined
            // with the pen of the step before it.
            painter.setPen(op.border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(op.border, 1));
            painter.setBrush(op.color);
            painter.drawRoundedRect(op.rect, op.radius, op.radius);
            break;
        case Op::Kind::line:
            painter.setPen(QPen(op.color, 1));
            // Starts and stops 1 unit inside the card so the rule does not run over the frame's
            // side borders.
            painter.drawLine(QPointF(1, op.rect.top()), QPointF(kWidth - 1, op.rect.top()));
            break;
        case Op::Kind::text:
            painter.setFont(op.font);
            painter.setPen(op.color);
            painter.drawText(op.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             op.text);
            break;
        case Op::Kind::icon: {
            const QPixmap pixmap =
                cardIconPixmap(op.text, op.rect.width(), op.color, std::min<qreal>(dpr, 8));
            // The target is in card units and the source in the pixmap's own pixels, so the whole
            // picture is fitted to the rectangle at any pixel ratio.
            painter.drawPixmap(op.rect, pixmap, QRectF(pixmap.rect()));
            break;
        }
        }
    }
    painter.restore();
}

void BusinessCardNode::paintCached(QPainter& painter, bool selected, bool linkSource,
                                   bool hovered) const {
    const QTransform& world = painter.worldTransform();
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Device pixels per card unit. The device ratio is included here, so the picture below is a
    // plain pixmap with a ratio of 1.
    const double scale = std::abs(world.m11()) * deviceRatio;
    // A rotated view is drawn directly too, because the stored picture is upright and m11 alone
    // would not give its scale.
    if (scale > 2.0 || scale <= 0 || world.isRotating()) {
        paint(painter, selected, linkSource, hovered);
        return;
    }
    // The scale to 1/1024, so an animation that settles reuses the picture it ends on.
    const auto steps = static_cast<quint64>(std::lround(scale * 1024));
    // The low three bits hold the states and the rest the scale: scale 1 is 1024 steps, so the key
    // is 8192, or 8193 when selected. Only one picture is kept, so any change of key replaces it.
    const quint64 key =
        (steps << 3) | (selected ? 1U : 0U) | (linkSource ? 2U : 0U) | (hovered ? 4U : 0U);
    // The null test covers the first call, when no picture exists and the key still has its
    // initial 0.
    if (key != pictureKey_ || picture_.isNull()) {
        // The extra pixel gives room for edges that fall on a fraction. At scale 1.5 the picture
        // is 480 + 1 = 481 pixels wide.
        const QSize pixels(int(std::ceil(kWidth * scale)) + 1, int(std::ceil(height_ * scale)) + 1);
        QPixmap picture(pixels);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        into.setRenderHint(QPainter::Antialiasing);
        into.setRenderHint(QPainter::TextAntialiasing);
        into.scale(scale, scale);
        paint(into, selected, linkSource, hovered);
        // Painting has to finish before the pixmap is moved into the member, as a painter must not
        // stay active on it.
        into.end();
        picture_ = std::move(picture);
        pictureKey_ = key;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Undoes the painter's scale, so one picture pixel lands on one device pixel: 481 pixels at
    // scale 1.5 cover about 320.67 units.
    const double back = 1.0 / scale;
    painter.drawPixmap(QRectF(0, 0, picture_.width() * back, picture_.height() * back), picture_,
                       QRectF(picture_.rect()));
    painter.restore();
}

// Tests the small parts before the areas around them. The note lies inside the header and would
// never be found if the header came first. Whatever no part claims, such as the padding beside the
// buttons, counts as body.
BusinessCardNode::Part BusinessCardNode::hit(QPointF local) const {
    if (!QRectF(0, 0, kWidth, height_).contains(local)) {
        return Part::none;
    }
    if (connect_.contains(local)) {
        return Part::connect;
    }
    if (edit_.contains(local)) {
        return Part::edit;
    }
    if (remove_.contains(local)) {
        return Part::remove;
    }
    if (note_.contains(local)) {
        return Part::note;
    }
    if (header_.contains(local)) {
        return Part::header;
    }
    return Part::body;
}

QRectF BusinessCardNode::rectOf(Part part) const {
    switch (part) {
    case Part::connect:
        return connect_;
    case Part::edit:
        return edit_;
    case Part::remove:
        return remove_;
    case Part::note:
        return note_;
    case Part::header:
        return header_;
    case Part::body:
        // The body is the whole card here, header and buttons included, although hit() reports
        // body only for points no other part takes.
        return QRectF(0, 0, kWidth, height_);
    case Part::none:
        break;
    }
    return {};
}
