/*
 * Turns a list of template blocks into positioned shapes and wrapped texts for one width, then
 * paints them and maps a point back to a text position. The builder walks the blocks with a
 * running y: each block adds its shapes and texts to the layout and returns the y where the next
 * one starts. Texts also append to one plain string, and their start offsets there tie painting,
 * selection and hit testing together. With a cache, every block is laid out as its own piece at y
 * 0, then copied into the result and shifted down.
 */
#include "features/meeting_minute/presentation/widgets/template_document/template_document_layout.h"

#include "shared/theme/app_theme.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

// Fixed for section badges whatever the theme; sub-panel badges take the accent instead.
constexpr QColor kTemplateBadgeFill = QColor(0x1D, 0x2A, 0xA6);
// Its length also sets how far the footnote chip reaches: five characters, so a match at 10 gives
// the range 10 to 15.
const QString kTemplateChipText = QStringLiteral("[ \u2026 ]");

// A text look made once per build: the format, its font and the font's line height.
struct TemplateLook {
    // The fields down to letterSpacing are what format() searches by; the format, font and height
    // are derived from them once, when the entry is made.
    int size = 0;
    int weight = 0;
    QRgb rgba = 0;
    bool italic = false;
    qreal letterSpacing = 0;
    QTextCharFormat format;
    QFont font;
    qreal fontHeight = 0;
};

// A stretch of text in one look. The look is borrowed from the builder's deque and must not be
// null, as text() reads it unchecked.
struct TemplateRun {
    QString text;
    const TemplateLook* look = nullptr;
};

// Builds the string under which a laid-out block is cached, from its content alone. Whatever
// changes a block's layout has to go into it, or a changed block would be drawn with its old
// piece.
QString templateBlockKey(const TemplateBlock& block) {
    // Control characters separate the parts so that neighbouring fields don't run together:
    // without them "ab" followed by "c" would give the same key as "a" followed by "bc".
    const QChar unit(0x1F);
    const QChar record(0x1E);
    // A missing suffix is written as U+0001, which keeps it apart from a suffix that is present
    // but empty; the heading adds a run for the latter.
    QString key = QString::number(static_cast<int>(block.kind)) + unit + block.text + unit +
                  block.number + unit + block.suffix.value_or(QStringLiteral("\u0001")) + unit;
    const auto styled = [&](const TemplateStyledText& text) {
        for (const TemplateSpan& span : text) {
            // The role goes in with the words, because the same words as a label or as a link get
            // another weight and colour.
            key += QString::number(static_cast<int>(span.role)) + span.text + unit;
        }
        // Closes one text, so two spans in one text and the same spans in two texts give different
        // keys.
        key += record;
    };
    for (const TemplateStyledText& text : block.texts) {
        styled(text);
    }
    for (const QList<TemplateStyledText>& group : block.groups) {
        for (const TemplateStyledText& text : group) {
            styled(text);
        }
        // A doubled separator ends a group. One group of two texts and two groups of one text
        // differ by it, and a group card draws them differently.
        key += QString(2, record);
    }
    key += block.lines.join(unit) + record + block.table.headers.join(unit) + record;
    for (const QStringList& row : block.table.rows) {
        key += row.join(unit) + record;
    }
    for (const TemplateBlock& child : block.children) {
        // Recurses so that a change deep inside a sub-panel changes the key of the whole panel,
        // which is cached as one piece.
        key += QChar(0x1D) + templateBlockKey(child);
    }
    return key;
}

} // namespace

// Lays out one block list after another, top to bottom.
class TemplateDocumentLayoutBuilder {
public:
    // `looks` is shared by the builders of one pass (one per block when pieces are reused).
    TemplateDocumentLayoutBuilder(TemplateDocumentLayout& out, const AppThemeData& theme,
                                  bool desktop, std::deque<TemplateLook>& looks)
        : looks_(looks), out_(out), theme_(theme), design_(TemplateDesign::of(theme)),
          desktop_(desktop), body_(desktop ? 13 : 12) {}

    // Stacks the blocks by feeding each one's returned bottom in as the next one's top. An empty
    // list returns y unchanged. Sub-panels call it again for their children.
    qreal blocks(const std::vector<TemplateBlock>& blocks, qreal x, qreal y, qreal w) {
        for (const TemplateBlock& block : blocks) {
            y = this->block(block, x, y, w);
        }
        return y;
    }

private:
    int px(int desktopSize, int mobileSize) const { return desktop_ ? desktopSize : mobileSize; }

    // Few looks per document, so a linear search; deque keeps the addresses runs point at.
    const TemplateLook* format(int size, int weight, const QColor& colour, bool italic = false,
                               qreal letterSpacing = 0) const {
        // Colours are compared as 8-bit RGBA, the same value text() later turns back into the pen
        // colour.
        const QRgb rgba = colour.rgba();
        for (const TemplateLook& look : looks_) {
            if (look.size == size && look.weight == weight && look.rgba == rgba &&
                look.italic == italic && look.letterSpacing == letterSpacing) {
                return &look;
            }
        }
        TemplateLook& look = looks_.emplace_back();
        look.size = size;
        look.weight = weight;
        look.rgba = rgba;
        look.italic = italic;
        look.letterSpacing = letterSpacing;
        QTextCharFormat& f = look.format;
        f.setFont(AppTheme::font(theme_, AppTextStyle{size, weight, 1.0}));
        f.setFontItalic(italic);
        // Spacing is set just when asked for, so other looks keep the font's own.
        if (letterSpacing != 0) {
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(letterSpacing);
        }
        f.setForeground(colour);
        // Read back after italics and spacing are applied, so natural() and text() work with the
        // same font.
        look.font = f.font();
        look.fontHeight = QFontMetricsF(look.font).height();
        return &look;
    }

    // Turns spans into runs, with looks chosen by role at the given size. An empty text gives no
    // runs, which text() accepts.
    QList<TemplateRun> styled(const TemplateStyledText& text, int size) const {
        QList<TemplateRun> runs;
        for (const TemplateSpan& span : text) {
            switch (span.role) {
            case TemplateSpan::Role::Value:
                runs.append({span.text, format(size, 400, design_.muted)});
                break;
            case TemplateSpan::Role::Label:
                runs.append({span.text, format(size, 700, design_.labelAccent(span.text))});
                break;
            case TemplateSpan::Role::Emphasis:
                runs.append({span.text, format(size, 400, design_.muted, true)});
                break;
            case TemplateSpan::Role::Link:
                runs.append({span.text, format(size, 400, design_.link)});
                break;
            case TemplateSpan::Role::Break:
                // A break becomes a newline in the look of a plain value, so a text of values and
                // breaks still counts as one look. The span's own text is not used.
                runs.append({QStringLiteral("\n"), format(size, 400, design_.muted)});
                break;
            }
        }
        return runs;
    }

    // Adds a wrapped text at (x, y) and returns its height.
    qreal text(const QList<TemplateRun>& runs, qreal x, qreal y, qreal w, qreal lineHeight,
               Qt::Alignment alignment = Qt::AlignLeft, const QString& joiner = {},
               int chipFrom = -1) {
        // A text of one look is drawn in its layout's font with the pen in its colour: formats
        // cost every layout a format collection and a font lookup per format.
        const bool oneLook = std::all_of(runs.cbegin(), runs.cend(), [&](const TemplateRun& run) {
            // Comparing pointers is enough, since format() returns the same entry for equal looks.
            // With no runs the test is true and front() is never reached.
            return run.look == runs.front().look;
        });
        QString plain;
        QList<QTextLayout::FormatRange> ranges;
        for (const TemplateRun& run : runs) {
            if (!oneLook) {
                // The range starts at the length gathered so far, so it has to be recorded before
                // the run's text is appended.
                ranges.append({static_cast<int>(plain.size()), static_cast<int>(run.text.size()),
                               run.look->format});
            }
            plain += run.text;
        }
        QString shown = plain;
        if (shown.contains(QLatin1Char('\n'))) {
            // QTextLayout breaks lines at the line separator, not at a newline. One character
            // replaces one character, so offsets in the shown text and in the plain text stay
            // equal.
            shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        }
        auto layout = std::make_shared<QTextLayout>(
            shown, runs.isEmpty() ? QFont() : runs.front().look->font);
        if (!ranges.isEmpty()) {
            layout->setFormats(ranges);
        }
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        // The first run's size sets the line box for the whole text: a 15 pixel title with a
        // smaller suffix uses 15 * 1.2 = 18.
        const qreal size = runs.isEmpty() ? body_ : runs.front().look->font.pixelSize();
        qreal height = 0;
        qreal widest = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(std::max<qreal>(w, 1));
            const qreal lineBox = std::max(line.height(), size * lineHeight);
            line.setPosition(QPointF(0, height + (lineBox - line.height()) / 2));
            height += lineBox;
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        if (plain.isEmpty()) {
            // An empty text still takes one line box, so an empty table cell or paragraph keeps
            // its height.
            height = size * lineHeight;
        }
        TemplateDocumentLayout::Text item;
        item.layout = layout;
        // The pen for texts without formats. Where there are several looks, their formats bring
        // their own colours.
        item.colour = runs.isEmpty() ? design_.muted : QColor::fromRgba(runs.front().look->rgba);
        item.origin = QPointF(x, y);
        // The bounds span the full width given, not the width of the words, so a click beside a
        // short line still counts as inside this text.
        item.bounds = QRectF(x, y, w, height);
        const QString separator = joiner.isNull() ? QStringLiteral("\n") : joiner;
        // Both are tested because a first text may be empty: the plain string is then still empty,
        // yet the next text needs its separator. The very first separator is set aside for
        // build(), which inserts it when this piece follows another.
        if (!out_.plain_.isEmpty() || !out_.texts_.empty()) {
            out_.plain_ += separator;
        } else {
            out_.leadingJoiner_ = separator;
        }
        // Taken after the separator, so start points at the text's own first character.
        item.start = static_cast<int>(out_.plain_.size());
        out_.plain_ += plain;
        if (chipFrom >= 0) {
            item.chipFrom = chipFrom;
            item.chipTo = chipFrom + static_cast<int>(kTemplateChipText.size());
            item.chipFill = design_.tintFill;
        }
        out_.texts_.push_back(std::move(item));
        return height;
    }

    // Width of the widest line, rounded up with one pixel to spare: 31.2 gives 33. The table uses
    // it to size its number column.
    qreal natural(const QString& text, const TemplateLook* look) const {
        const QFontMetricsF metrics(look->font);
        qreal widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        return std::ceil(widest) + 1;
    }

    // Returns an index rather than a reference, because later shapes may reallocate the vector.
    // Callers add a frame before its content, with an empty rectangle, and fill in the size once
    // the content's height is known.
    std::size_t box(QRectF rect, QColor fill, QColor border = {}, qreal borderWidth = 0,
                    qreal radius = 0) {
        TemplateDocumentLayout::Shape shape;
        shape.rect = rect;
        shape.fill = fill;
        shape.border = border;
        shape.borderWidth = borderWidth;
        shape.radius = radius;
        out_.shapes_.push_back(shape);
        return out_.shapes_.size() - 1;
    }

    void clippedFill(QRectF rect, QColor fill, const QRectF& frame) {
        const std::size_t index = box(rect, fill);
        out_.shapes_[index].clip = frame;
        out_.shapes_[index].clipRadius = 8;
    }

    // Draws the square and centres the label by its font height: a height of 14 in a 20 high badge
    // starts 3 down. An empty label leaves the coloured square and adds nothing to the plain text.
    void badge(QRectF rect, const QColor& fill, const QString& label, int size) {
        box(rect, fill, {}, 0, 4);
        if (label.isEmpty()) {
            return;
        }
        const TemplateLook* f = format(size, 700, Qt::white);
        const qreal h = f->fontHeight;
        text({{label, f}}, rect.x(), rect.y() + (rect.height() - h) / 2, rect.width(), 1.0,
             Qt::AlignHCenter);
        // Applies to the label text() has just added. It makes positionAt() pass over it, so a
        // click on a badge lands in a neighbouring text.
        out_.texts_.back().pointerTarget = false;
    }

    // Lays out one block with its top at y and returns the top for the next, so gaps above and
    // below are part of the result. Shapes and texts go to the output in reading order, which also
    // fixes the order of the copied text.
    qreal block(const TemplateBlock& b, qreal x, qreal y, qreal w) {
        using Kind = TemplateBlock::Kind;
        const int bodySize = body_;
        switch (b.kind) {
        case Kind::Eyebrow:
            return y +
                   text({{b.text, format(px(10, 9), 700, design_.muted, false, 1.2)}}, x, y, w,
                        1.2) +
                   4;
        case Kind::Title:
            return y + text({{b.text, format(px(24, 20), 700, design_.accent)}}, x, y, w, 1.2) + 20;
        case Kind::SectionHeading: {
            const TemplateLook* titleFormat = format(px(15, 14), 700, design_.onSurface);
            const qreal firstLine = titleFormat->fontHeight * 1.2;
            // Centres the 20 high badge on the title's first line: a first line of 24 puts it 2
            // down. A line lower than the badge leaves it at y instead of moving it above the
            // block.
            const qreal badgeTop = y + std::max<qreal>(0, (firstLine - 20) / 2);
            badge(QRectF(x, badgeTop, 20, 20), kTemplateBadgeFill, b.number, 11);
            QList<TemplateRun> runs{{b.text, titleFormat}};
            if (b.suffix) {
                runs.append(
                    {QStringLiteral(" ") + *b.suffix, format(px(12, 11), 400, design_.muted)});
            }
            // The 28 is the badge's 20 and a gap of 8. With number "3" the copied text reads "3.
            // Title"; without one no label precedes the title, so it starts a new line.
            const qreal h = text(runs, x + 28, y, w - 28, 1.2, Qt::AlignLeft,
                                 b.number.isEmpty() ? QStringLiteral("\n") : QStringLiteral(". "));
            // The block ends below whichever is lower, text or badge: a text 18 high with the
            // badge at y gives 20 + 10 = 30.
            return y + std::max<qreal>(h, badgeTop - y + 20) + 10;
        }
        case Kind::SubPanel: {
            y += 8;
            // Added before the children so that it is painted under them; its rectangle follows
            // once their height is known.
            const std::size_t panel = box({}, design_.tintFill, design_.hairline, 1, 8);
            const qreal ix = x + 14;
            const qreal iw = w - 28;
            qreal iy = y + 14;
            // Matches a heading that starts with one capital letter and a dot: "A. Scope" splits
            // into "A" for the badge and "Scope" for the text. "AB. Scope" and "a. Scope" do not
            // match. Static, so the pattern is compiled once.
            static const QRegularExpression lettered(
                QStringLiteral("^([A-Z])\\.\\s*(.*)$"),
                QRegularExpression::DotMatchesEverythingOption);
            const QString heading = b.text.trimmed();
            const QRegularExpressionMatch match = lettered.match(heading);
            const TemplateLook* headingFormat = format(px(13, 12), 700, design_.accent);
            qreal rowHeight = 0;
            if (match.hasMatch()) {
                badge(QRectF(ix, iy, 18, 18), design_.accent, match.captured(1), 10);
                const qreal h = text({{match.captured(2), headingFormat}}, ix + 26, iy, iw - 26,
                                     1.2, Qt::AlignLeft, QStringLiteral(". "));
                rowHeight = std::max<qreal>(18, h);
            } else {
                rowHeight = text({{b.text, headingFormat}}, ix, iy, iw, 1.2);
            }
            // Children get the width inside the padding, so each nested panel is 28 narrower than
            // the one around it.
            iy = blocks(b.children, ix, iy + rowHeight + 10, iw);
            const qreal bottom = iy + 14;
            // The index still holds here: children append shapes, and moveToEnd() in them removes
            // just frames that come after this panel.
            out_.shapes_[panel].rect = QRectF(x, y, w, bottom - y);
            return bottom + 8;
        }
        case Kind::SectionRule: {
            TemplateDocumentLayout::Shape bar;
            bar.kind = TemplateDocumentLayout::Shape::Kind::GradientBar;
            // 18 of space, a 2 high bar and 18 below make the 38 returned. The block adds no text,
            // so the plain text joins straight across it.
            bar.rect = QRectF(x, y + 18, w, 2);
            bar.fill = design_.accent;
            out_.shapes_.push_back(bar);
            return y + 38;
        }
        case Kind::Table:
            return table(b.table, x, y, w);
        case Kind::Footnote: {
            y += 24;
            const TemplateLook* f = format(px(10, 9), 400, design_.muted);
            // A footnote without the chip text gives -1, which text() takes as no chip.
            const int chip = static_cast<int>(b.text.indexOf(kTemplateChipText));
            return y + text({{b.text, f}}, x, y, w, 1.2, Qt::AlignHCenter, {}, chip);
        }
        case Kind::BulletList: {
            y += 2;
            for (const TemplateStyledText& item : b.texts) {
                TemplateDocumentLayout::Shape dot;
                dot.kind = TemplateDocumentLayout::Shape::Kind::Dot;
                // The dot is set by the first line, however far the item wraps: with a body size
                // of 13 its centre lies 8.06 below the item's top.
                dot.rect = QRectF(x + 4, y + 0.62 * bodySize - 2, 4, 4);
                dot.fill = design_.accent;
                out_.shapes_.push_back(dot);
                y += text(styled(item, bodySize), x + 16, y, w - 16, 1.6) + 2;
            }
            return y + 10;
        }
        case Kind::Callout: {
            y += 10;
            const std::size_t frame = box({}, design_.tintFill, design_.accent, 1, 8);
            out_.shapes_[frame].leftBorderWidth = 4;
            const qreal left = desktop_ ? 14 : 12;
            // Starts past the 4 wide edge and the inner padding. A callout without texts yields an
            // empty one, which still takes a line of height.
            const qreal h = text(styled(b.texts.value(0), bodySize), x + 4 + left, y + 12,
                                 w - 4 - left - 12, 1.6);
            out_.shapes_[frame].rect = QRectF(x, y, w, h + 24);
            return y + h + 24 + 10;
        }
        case Kind::SignOff: {
            y += 18;
            y += text({{QStringLiteral("Key Note By:"), format(bodySize, 700, design_.accent)}}, x,
                      y, w, 1.6);
            for (const QString& line : b.lines) {
                y += 2;
                y += text({{line, format(bodySize, 400, design_.muted)}}, x, y, w, 1.6);
            }
            return y + 4;
        }
        case Kind::FieldCard: {
            y += 8;
            const qreal top = y;
            const std::size_t frame = box({}, Qt::transparent, design_.hairline, 1, 8);
            for (qsizetype row = 0; row < b.texts.size(); ++row) {
                // Dividers stand between rows, so none is drawn above the first, and each adds its
                // own height to y.
                if (row > 0) {
                    box(QRectF(x, y, w, 1), design_.hairline);
                    y += 1;
                }
                y += text(styled(b.texts[row], bodySize), x + 12, y + 12, w - 24, 1.6) + 24;
            }
            out_.shapes_[frame].rect = QRectF(x, top, w, y - top);
            // Must come last, as the frame's index no longer points at it afterwards.
            moveToEnd(frame);
            return y + 8;
        }
        case Kind::GroupCard: {
            y += 8;
            const qreal top = y;
            const std::size_t frame = box({}, Qt::transparent, design_.hairline, 1, 8);
            std::vector<std::pair<std::size_t, qreal>> zebras;
            for (qsizetype g = 0; g < b.groups.size(); ++g) {
                if (g > 0) {
                    box(QRectF(x, y, w, 1), design_.hairline);
                    y += 1;
                }
                const qreal groupTop = y;
                std::size_t zebra = 0;
                // Every second group is shaded, starting with the second. The fill is added now to
                // hold its place in the drawing order and is sized after the group's texts.
                if (g % 2 == 1) {
                    zebra = box({}, design_.zebra);
                }
                y += 12;
                const QList<TemplateStyledText>& group = b.groups[g];
                for (qsizetype t = 0; t < group.size(); ++t) {
                    if (t > 0) {
                        y += 6;
                    }
                    y += text(styled(group[t], bodySize), x + 12, y, w - 24, 1.6);
                }
                y += 12;
                if (g % 2 == 1) {
                    out_.shapes_[zebra].rect = QRectF(x, groupTop, w, y - groupTop);
                    zebras.emplace_back(zebra, 0);
                }
            }
            const QRectF frameRect(x, top, w, y - top);
            out_.shapes_[frame].rect = frameRect;
            // Shading is clipped to the frame, or its square corners would show outside the
            // rounded ones. This waits for the frame's full height.
            for (const auto& [zebra, unused] : zebras) {
                out_.shapes_[zebra].clip = frameRect;
                out_.shapes_[zebra].clipRadius = 8;
            }
            // Done after the zebra indices are used: taking the frame out shifts every later shape
            // down by one.
            moveToEnd(frame);
            return y + 8;
        }
        case Kind::Paragraph:
            return y + text(styled(b.texts.value(0), bodySize), x, y, w, 1.6) + 6;
        case Kind::Muted:
            return y + text({{b.text, format(bodySize, 400, design_.muted)}}, x, y, w, 1.6) + 6;
        }
        return y;
    }

    // The frame border goes over the fills inside it.
    void moveToEnd(std::size_t index) {
        // Copied before the erase, which would invalidate a reference. Indices greater than the
        // given one drop by one, so callers finish using theirs first.
        const TemplateDocumentLayout::Shape frame = out_.shapes_[index];
        out_.shapes_.erase(out_.shapes_.begin() + static_cast<std::ptrdiff_t>(index));
        out_.shapes_.push_back(frame);
    }

    // Lays out a header row and body rows, with each row as high as its tallest cell. Needs at
    // least one header, since the first is read and the width is divided by their count.
    qreal table(const TemplateTableData& data, qreal x, qreal y, qreal w) {
        const int size = px(12, 11);
        const int columns = static_cast<int>(data.headers.size());
        y += 8;
        const qreal top = y;
        const std::size_t frame = box({}, Qt::transparent, design_.hairline, 1, 8);

        // A cell wrapped in square brackets counts as a placeholder and is shown muted and lighter
        // than real content.
        const auto placeholder = [](const QString& cell) {
            return cell.startsWith(QLatin1Char('[')) && cell.endsWith(QLatin1Char(']'));
        };
        const auto bodyFormat = [&](const QString& cell) {
            return placeholder(cell) ? format(size, 400, design_.muted)
                                     : format(size, 600, design_.onSurface);
        };
        std::vector<qreal> widths(static_cast<std::size_t>(columns), w / columns);
        // A first column headed exactly "No." shrinks to its content and the others share the rest
        // equally. The check for a second column also keeps the division below from being by zero.
        if (data.headers.front() == QLatin1String("No.") && columns > 1) {
            qreal first = natural(data.headers.front(), format(size, 700, design_.accent));
            for (const QStringList& row : data.rows) {
                const QString cell = row.value(0);
                first = std::max(first, natural(cell, bodyFormat(cell)));
            }
            // The 24 is the cell padding, 12 on either side, and half the table is the limit. In a
            // 600 wide table of four columns, a natural width of 25 gives 49, leaving about 183.7
            // for each other column.
            first = std::min(first + 24, w / 2);
            widths[0] = first;
            for (int c = 1; c < columns; ++c) {
                widths[static_cast<std::size_t>(c)] = (w - first) / (columns - 1);
            }
        }

        // Header row.
        qreal rowHeight = 0;
        qreal cx = x;
        // Held back until all headers are laid out, because the underline sits at the bottom of
        // the row and a wrapped header can still make it higher.
        std::vector<std::pair<QRectF, QColor>> underlines;
        for (int c = 0; c < columns; ++c) {
            const QString header = data.headers[c];
            const qreal cw = widths[static_cast<std::size_t>(c)];
            const QColor colour = design_.columnAccent(header);
            const qreal h =
                text({{header, format(size, 700, colour)}}, cx + 12, y + 12, cw - 24, 1.2,
                     Qt::AlignLeft, c == 0 ? QStringLiteral("\n") : QStringLiteral("\t"));
            rowHeight = std::max(rowHeight, h + 24);
            if (TemplateDesign::hasColumnAccent(header)) {
                underlines.emplace_back(QRectF(cx, 0, cw, 2), colour);
            }
            cx += cw;
        }
        for (auto& [rect, colour] : underlines) {
            // Lies over the last 2 pixels of the header row, so it adds no height.
            rect.moveTop(y + rowHeight - 2);
            box(rect, colour);
        }
        y += rowHeight;

        for (qsizetype r = 0; r < data.rows.size(); ++r) {
            // Drawn above the first body row too, where it parts the header from the body.
            box(QRectF(x, y, w, 1), design_.hairline);
            y += 1;
            std::size_t zebra = 0;
            if (r % 2 == 1) {
                zebra = box({}, design_.zebra);
            }
            const QStringList& row = data.rows[r];
            rowHeight = 0;
            cx = x;
            for (int c = 0; c < columns; ++c) {
                // A row shorter than the header gives empty cells for the rest; cells beyond the
                // last header are not shown.
                const QString cell = row.value(c);
                const qreal cw = widths[static_cast<std::size_t>(c)];
                const qreal h =
                    text({{cell, bodyFormat(cell)}}, cx + 12, y + 12, cw - 24, 1.5, Qt::AlignLeft,
                         c == 0 ? QStringLiteral("\n") : QStringLiteral("\t"));
                rowHeight = std::max(rowHeight, h + 24);
                cx += cw;
            }
            if (r % 2 == 1) {
                // The shading can be sized just now, when the tallest cell in the row is known.
                out_.shapes_[zebra].rect = QRectF(x, y, w, rowHeight);
            }
            y += rowHeight;
        }
        const QRectF frameRect(x, top, w, y - top);
        out_.shapes_[frame].rect = frameRect;
        // The frame was the table's first shape, so all that follows it belongs to this table. The
        // clip keeps fills and lines inside the rounded corners and has to be set before the frame
        // moves.
        for (std::size_t s = frame + 1; s < out_.shapes_.size(); ++s) {
            if (out_.shapes_[s].kind == TemplateDocumentLayout::Shape::Kind::Box) {
                out_.shapes_[s].clip = frameRect;
                out_.shapes_[s].clipRadius = 8;
            }
        }
        moveToEnd(frame);
        return y + 8;
    }

    // The references are to objects the caller owns, which must outlive the builder. Results are
    // written straight into out_ as the blocks are walked.
    std::deque<TemplateLook>& looks_;
    TemplateDocumentLayout& out_;
    const AppThemeData& theme_;
    TemplateDesign design_;
    bool desktop_;
    int body_;
};

// Without a cache one builder lays out the whole list. With one, missing blocks are built as
// pieces and all pieces are stacked; both ways join the texts with the same separators.
TemplateDocumentLayout TemplateDocumentLayout::build(const std::vector<TemplateBlock>& blocks,
                                                     const AppThemeData& theme, bool desktop,
                                                     qreal width, TemplateLayoutCache* cache) {
    TemplateDocumentLayout layout;
    layout.width_ = width;
    layout.desktop_ = desktop;
    // Narrower widths are laid out as 40, so padding and badges leave some room, while width()
    // still reports what was asked for.
    const qreal w = std::max<qreal>(width, 40);
    if (!cache) {
        // The looks may go when this returns: the finished texts hold copies of the fonts, formats
        // and colours, not pointers into the deque.
        std::deque<TemplateLook> looks;
        TemplateDocumentLayoutBuilder builder(layout, theme, desktop, looks);
        layout.height_ = std::ceil(builder.blocks(blocks, 0, 0, w));
        return layout;
    }
    // A streamed summary changes only at its end: blocks seen in the previous layout at the
    // same width and look are reused, moved to their new place.
    const QString look = QStringLiteral("%1/%2/%3").arg(w).arg(desktop).arg(theme.isDark());
    // A piece holds wrapped lines and final colours, so pieces made for another look can't be used
    // again.
    if (cache->look != look) {
        cache->pieces.clear();
        cache->look = look;
    }
    // Collects the pieces used in this pass and replaces the cache at the end, so blocks that have
    // gone from the document don't pile up while text streams in.
    QHash<QString, std::shared_ptr<const TemplateDocumentLayout>> kept;
    std::deque<TemplateLook> looks;
    qreal y = 0;
    for (const TemplateBlock& block : blocks) {
        const QString key = templateBlockKey(block);
        std::shared_ptr<const TemplateDocumentLayout> piece = cache->pieces.value(key);
        if (!piece) {
            auto made = std::make_shared<TemplateDocumentLayout>();
            TemplateDocumentLayoutBuilder builder(*made, theme, desktop, looks);
            // Built at the origin so it can be placed anywhere later. The height stays unrounded;
            // rounding each piece would add up to gaps that the path without a cache doesn't have.
            made->height_ = builder.blocks({block}, 0, 0, w);
            piece = made;
        }
        kept.insert(key, piece);
        // Copied by value, since the piece is shared with the cache and must stay at its origin
        // for the next pass.
        for (Shape shape : piece->shapes_) {
            shape.rect.translate(0, y);
            // The clip is in document coordinates like the rectangle, so it has to move along, or
            // the shape would be cut away.
            if (shape.clip) {
                shape.clip->translate(0, y);
            }
            layout.shapes_.push_back(shape);
        }
        // A piece without texts, such as a rule, adds no separator. The first text's own one is
        // passed on instead of written, as nothing precedes it.
        if (!piece->texts_.empty()) {
            if (layout.texts_.empty()) {
                layout.leadingJoiner_ = piece->leadingJoiner_;
            } else {
                layout.plain_ += piece->leadingJoiner_;
            }
            // Taken after the separator: "Title" and a line break give a base of 6, so a text
            // starting at 3 in its piece starts at 9 here.
            const int base = static_cast<int>(layout.plain_.size());
            layout.plain_ += piece->plain_;
            // The copy shares its QTextLayout with the cached piece. Lines are placed relative to
            // the origin, so moving origin and bounds is enough and nothing is wrapped again.
            for (Text text : piece->texts_) {
                text.start += base;
                text.origin.ry() += y;
                text.bounds.translate(0, y);
                layout.texts_.push_back(text);
            }
        }
        y += piece->height_;
    }
    cache->pieces = kept;
    layout.height_ = std::ceil(y);
    return layout;
}

// Draws all shapes in order and then all texts, so no fill can cover a text, while among shapes
// the later ones lie on top.
void TemplateDocumentLayout::paint(QPainter& painter, int selectionFrom, int selectionTo,
                                   const QColor& selectionColor, const QRectF& visible) const {
    // The margin of 8 covers what is drawn outside a text's bounds: the chip reaches 6 to the
    // sides and 2 above and below its line.
    const auto hidden = [&visible](const QRectF& rect) {
        return !visible.isEmpty() && !visible.intersects(rect.adjusted(-8, -8, 8, 8));
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Shape& shape : shapes_) {
        if (hidden(shape.rect)) {
            continue;
        }
        // Saved for each shape so that its clip and pen don't carry over to the next one.
        painter.save();
        if (shape.clip) {
            QPainterPath clip;
            clip.addRoundedRect(*shape.clip, shape.clipRadius, shape.clipRadius);
            painter.setClipPath(clip);
        }
        painter.setPen(Qt::NoPen);
        switch (shape.kind) {
        case Shape::Kind::GradientBar: {
            QLinearGradient gradient(shape.rect.topLeft(), shape.rect.topRight());
            QColor faded = shape.fill;
            // The bar runs from the full colour on the left to 8 percent opacity on the right.
            faded.setAlphaF(0.08F);
            gradient.setColorAt(0, shape.fill);
            gradient.setColorAt(1, faded);
            painter.fillRect(shape.rect, gradient);
            break;
        }
        case Shape::Kind::Dot:
            painter.setBrush(shape.fill);
            painter.drawEllipse(shape.rect);
            break;
        case Shape::Kind::Box:
            if (shape.leftBorderWidth > 0) {
                // A thick left edge: the border colour behind, the fill inset over it.
                painter.setBrush(shape.border);
                painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
                // Inset by the thick edge on the left and the thin one elsewhere: in a callout
                // from 0 to 300 the fill runs from 4 to 299 and the border colour shows around it.
                const QRectF inner = shape.rect.adjusted(shape.leftBorderWidth, shape.borderWidth,
                                                         -shape.borderWidth, -shape.borderWidth);
                painter.setBrush(shape.fill);
                painter.drawRoundedRect(inner, shape.radius - 1, shape.radius - 1);
            } else if (shape.radius > 0 || shape.borderWidth > 0) {
                painter.setBrush(shape.fill);
                if (shape.borderWidth > 0) {
                    painter.setPen(QPen(shape.border, shape.borderWidth));
                }
                // A pen is centred on its path, so the outline is drawn half its width further in:
                // for a border of 1 on a box from 0 to 100, the path runs from 0.5 to 99.5 and
                // stays within the box.
                const qreal half = shape.borderWidth / 2;
                painter.drawRoundedRect(shape.rect.adjusted(half, half, -half, -half), shape.radius,
                                        shape.radius);
            } else {
                painter.fillRect(shape.rect, shape.fill);
            }
            break;
        }
        painter.restore();
    }
    // A selection dragged backwards has its end before its start, so the two are put in order.
    const int from = std::min(selectionFrom, selectionTo);
    const int to = std::max(selectionFrom, selectionTo);
    for (const Text& text : texts_) {
        if (hidden(text.bounds)) {
            continue;
        }
        const int length = static_cast<int>(text.layout->text().size());
        if (text.chipFrom >= 0) {
            const QTextLine line = text.layout->lineForTextPosition(text.chipFrom);
            if (line.isValid()) {
                const qreal x1 = line.cursorToX(text.chipFrom);
                // The chip is drawn on the line it begins on; if its text wraps, it ends with that
                // line.
                const qreal x2 =
                    line.cursorToX(std::min(text.chipTo, line.textStart() + line.textLength()));
                const QRectF chip(text.origin.x() + x1 - 6, text.origin.y() + line.y() - 2,
                                  x2 - x1 + 12, line.height() + 4);
                painter.setPen(Qt::NoPen);
                painter.setBrush(text.chipFill);
                painter.drawRoundedRect(chip, 4, 4);
            }
        }
        QList<QTextLayout::FormatRange> selections;
        // Cuts the selection down to this text. For a text starting at 20 with length 10, a
        // selection from 15 to 25 becomes 0 to 5. One that misses the text, or covers just a
        // separator, leaves nothing to mark.
        const int localFrom = std::max(from - text.start, 0);
        const int localTo = std::min(to - text.start, length);
        if (localTo > localFrom) {
            QTextCharFormat selected;
            selected.setBackground(selectionColor);
            selections.append({localFrom, localTo - localFrom, selected});
        }
        painter.setPen(text.colour);
        text.layout->draw(&painter, text.origin, selections);
    }
    painter.restore();
}

// Several looks have formats, and the first range is the first run's. A text of one look has none,
// so its format is put together from the layout's font and the pen colour.
QTextCharFormat TemplateDocumentLayout::Text::firstFormat() const {
    const QList<QTextLayout::FormatRange> formats = layout->formats();
    if (!formats.isEmpty()) {
        return formats.front().format;
    }
    QTextCharFormat format;
    format.setFont(layout->font());
    format.setForeground(colour);
    return format;
}

// Finds the nearest text that takes the pointer, then the line in it, then the character position,
// and returns that as an offset into the plain text.
int TemplateDocumentLayout::positionAt(const QPointF& point) const {
    const Text* nearest = nullptr;
    qreal best = std::numeric_limits<qreal>::max();
    for (const Text& text : texts_) {
        if (!text.pointerTarget) {
            continue;
        }
        const QRectF& r = text.bounds;
        const qreal dx = std::max({0.0, r.left() - point.x(), point.x() - r.right()});
        const qreal dy = std::max({0.0, r.top() - point.y(), point.y() - r.bottom()});
        // Vertical distance outweighs horizontal by far, so the pointer stays in its row: a text 3
        // above scores 30000, while one level with the point but 200 to the side scores 200 and
        // wins. On a tie the earlier text is kept.
        const qreal distance = dy * 10000 + dx;
        if (distance < best) {
            best = distance;
            nearest = &text;
        }
    }
    // Reached when there are no texts, or none that take the pointer.
    if (!nearest) {
        return 0;
    }
    const QPointF local = point - nearest->origin;
    const int length = static_cast<int>(nearest->layout->text().size());
    if (local.y() < 0) {
        return nearest->start;
    }
    for (int i = 0; i < nearest->layout->lineCount(); ++i) {
        const QTextLine line = nearest->layout->lineAt(i);
        // Takes the first line whose bottom is at or below the point, so the space above a line
        // belongs to that line. The last line also takes points further down, which give the end
        // of the text.
        if (local.y() <= line.y() + line.height() || i == nearest->layout->lineCount() - 1) {
            if (local.y() > line.y() + line.height()) {
                return nearest->start + length;
            }
            return nearest->start + line.xToCursor(local.x());
        }
    }
    return nearest->start + length;
}
