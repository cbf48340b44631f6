/*
 * Builds two gallery pages: a grid of decorative widgets in several states, and the animated
 * sign-in background held at one moment. The grid is filled from top to bottom with a running row
 * counter, so the order of the statements decides where things appear. Small helpers prepare the
 * repeated parts, and states such as half open, disabled or loading are set by code, so nothing
 * has to be clicked or dragged to see them.
 */
#include "gallery_section.h"

#include "common_widget/decor/common_divider.h"
#include "common_widget/decor/compact_list_card.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "common_widget/decor/dotted_border_decoration.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/decor/row_action_disc.h"
#include "common_widget/decor/swipe_action_row.h"
#include "common_widget/sign_in_background/auth_bg_animated_icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// A box outlined by the dashed painter or by the decoration.
class DashedBox : public QWidget {
public:
    // The painter carries the colour, stroke, dash, gap and radius for both ways of drawing; the
    // flag only chooses which class does the work.
    DashedBox(const QString& text, DottedBorderPainter painter, bool asDecoration, QSize size)
        : painter_(painter), asDecoration_(asDecoration), text_(text) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (asDecoration_) {
            // Copies the same five values into the decoration, so both ways of drawing can be
            // compared on equal settings. A new painter property has to be copied here too.
            DottedBorderDecoration d;
            d.color = painter_.color;
            d.strokeWidth = painter_.strokeWidth;
            d.dashLength = painter_.dashLength;
            d.gapLength = painter_.gapLength;
            d.radius = painter_.radius;
            // Moves the outline in by half a pixel on each side: a box of 160 by 80 is painted
            // from (0.5, 0.5) with size 159 by 79. A stroke one pixel wide and centred on that
            // edge then stays within the widget instead of being cut in half.
            d.createBoxPainter()->paint(p, QPointF(0.5, 0.5), QSizeF(size()) - QSizeF(1, 1));
        } else {
            // The painter gets the full size with no inset, unlike the decoration.
            painter_.paint(p, QSizeF(size()));
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    DottedBorderPainter painter_;
    bool asDecoration_;
    QString text_;
};

// The four numbers are easy to swap, as they share one type. The call with 2, 6, 3, 16 means a
// stroke 2 wide, dashes of 6, gaps of 3 and corners of radius 16. The colour includes its alpha
// byte, so it must start with FF to be opaque.
DottedBorderPainter dashes(QRgb color, qreal stroke, qreal dash, qreal gap, qreal radius) {
    DottedBorderPainter p;
    p.color = QColor::fromRgba(color);
    p.strokeWidth = stroke;
    p.dashLength = dash;
    p.gapLength = gap;
    p.radius = radius;
    return p;
}

QWidget* rowContent(const QString& title, const QString& subtitle) {
    auto* content = new QWidget;
    // Fills the content with the palette's base colour, so that whatever lies behind the row's
    // content does not show through it.
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(title));
    auto* sub = new QLabel(subtitle);
    sub->setStyleSheet(QStringLiteral("color: #979DD6;"));
    layout->addWidget(sub);
    return content;
}

// The value is how far the row is open: the page uses 0 for closed, 0.5 for half open and 1 for
// open. Leaving out the radii passes an empty optional, not radii of zero.
SwipeActionRow* swipeRow(const QString& title, const QString& icon, qreal value,
                         std::optional<CornerRadii> radii = {}) {
    auto* row = new SwipeActionRow(
        rowContent(title, QStringLiteral("Last message · 10:24")), [] {}, icon,
        QColor::fromRgba(0xFFEF4444), radii);
    row->setFixedSize(320, 56);
    row->setValue(value);
    return row;
}

QWidget* decorPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);
    // The next free grid row. A post-increment in a call moves on to a new row, while a plain use
    // keeps the row for the next widget as well. The page ends up with rows 0 to 5 filled.
    int row = 0;

    grid->addWidget(caption(QStringLiteral("DottedBorderPainter / DottedBorderDecoration")), row++,
                    0, 1, 4);
    auto* boxes = new QWidget;
    auto* boxRow = new QHBoxLayout(boxes);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(new DashedBox(QStringLiteral("Drop files"), dashes(0xFF1D2AA6, 1, 4, 4, 8),
                                    true, QSize(160, 80)));
    boxRow->addWidget(new DashedBox(QStringLiteral("+ Add"), dashes(0xFF979DD6, 1, 4, 4, 5), true,
                                    QSize(90, 80)));
    boxRow->addWidget(new DashedBox(QStringLiteral("Warning"), dashes(0xFFEF4444, 2, 6, 3, 16),
                                    false, QSize(160, 80)));
    boxRow->addWidget(new DashedBox(QStringLiteral("Empty lane"),
                                    dashes(0xFF979DD6, 0.5, 3, 2, 2.34), false, QSize(130, 80)));
    // An extreme case: on a side of 3 pixels, the dash of 4 is longer than the side and the radius
    // of 2 is more than half of it. The text is empty, so only the outline is drawn.
    boxRow->addWidget(new DashedBox(QString(), dashes(0xFF1D2AA6, 1, 4, 4, 2), false, QSize(3, 3)));
    boxRow->addStretch();
    grid->addWidget(boxes, row++, 0, 1, 4);

    grid->addWidget(caption(QStringLiteral("RowActionDisc")), row++, 0, 1, 4);
    auto* discs = new QWidget;
    auto* discRow = new QHBoxLayout(discs);
    discRow->setContentsMargins(0, 0, 0, 0);
    struct Disc {
        const char* icon;
        QRgb fg;
        QRgb bg;
        const char* tip;
        bool enabled;
        bool loading;
    };
    // The order matters, since the label after the discs refers to the sixth and the seventh by
    // position. The seventh repeats the archive disc of the third, but loading.
    const Disc list[] = {
        {"assets/icons/lucide/eye.svg", 0xFF2437E0, 0xFFEBEDFF, "View Detail", true, false},
        {"assets/icons/lucide/copy.svg", 0xFF2437E0, 0xFFEBEDFF, "Duplicate", true, false},
        {"assets/icons/lucide/archive.svg", 0xFFC60D0D, 0xFFFFEBEB, "Archive", true, false},
        {"assets/icons/lucide/send.svg", 0xFF16A34A, 0xFFDEF5ED, "Resend", true, false},
        {"assets/icons/lucide/x.svg", 0xFFC60D0D, 0xFFFFE8DF, "Cancel Mail", true, false},
        {"assets/icons/lucide/history.svg", 0xFF2437E0, 0xFFEBEDFF, "Restore", false, false},
        {"assets/icons/lucide/archive.svg", 0xFFC60D0D, 0xFFFFEBEB, "Archive", true, true},
    };
    for (const Disc& d : list) {
        auto* disc = new RowActionDisc(QString::fromLatin1(d.icon), QColor::fromRgba(d.fg),
                                       QColor::fromRgba(d.bg), QString::fromLatin1(d.tip));
        // There is no separate switch for disabled here: a disc is shown as disabled by never
        // getting a tap handler.
        if (d.enabled) {
            disc->setOnTap([] {});
        }
        disc->setIsLoading(d.loading);
        discRow->addWidget(disc);
    }
    discRow->addWidget(new QLabel(QStringLiteral("(6th disabled, 7th loading)")));
    discRow->addStretch();
    grid->addWidget(discs, row++, 0, 1, 4);

    // The row is not advanced here, because the caption for the cards goes into the same row, in
    // columns 2 and 3.
    grid->addWidget(caption(QStringLiteral("SwipeActionRow: closed, half open, open")), row, 0, 1,
                    2);
    grid->addWidget(caption(QStringLiteral("CompactListCard / CommonDivider")), row++, 2, 1, 2);
    auto* rows = new QWidget;
    auto* rowList = new QVBoxLayout(rows);
    rowList->setContentsMargins(0, 0, 0, 0);
    rowList->addWidget(swipeRow(QStringLiteral("Design review"),
                                QStringLiteral("assets/svgs/archive_icon.svg"), 0));
    rowList->addWidget(new CommonDivider);
    rowList->addWidget(swipeRow(QStringLiteral("Quarterly plan"),
                                QStringLiteral("assets/svgs/archive_icon.svg"), 0.5));
    rowList->addWidget(new CommonDivider);
    // The only row with corner radii, and one that is fully open, so the rounded corners can be
    // seen together with the action.
    rowList->addWidget(swipeRow(QStringLiteral("Meeting notes"),
                                QStringLiteral("assets/svgs/trash_icon.svg"), 1,
                                CornerRadii{0, 8, 8, 0}));
    rowList->addStretch();
    grid->addWidget(rows, row, 0, 1, 2);

    auto* cards = new QWidget;
    auto* cardList = new QVBoxLayout(cards);
    cardList->setContentsMargins(0, 0, 0, 0);
    cardList->setSpacing(0);
    cardList->addWidget(new CompactListCard(new QLabel(QStringLiteral("Tappable card")), [] {}));
    // The empty braces pass no action, whereas the card above gets an empty lambda and so counts
    // as tappable.
    auto* custom = new CompactListCard(new QLabel(QStringLiteral("Custom border, no action")), {});
    custom->setBorderColor(QColor::fromRgba(0xFF979DD6));
    cardList->addWidget(custom);
    cardList->addWidget(new CommonDivider);
    auto* thick = new CommonDivider;
    thick->setColor(QColor::fromRgba(0xFFEF4444));
    cardList->addSpacing(8);
    cardList->addWidget(thick);
    cardList->addStretch();
    cards->setFixedWidth(280);
    grid->addWidget(cards, row, 2);

    auto* panelContent = new QWidget;
    auto* panelLayout = new QVBoxLayout(panelContent);
    panelLayout->addWidget(new QLabel(QStringLiteral("DoodlePanelBackground")));
    panelLayout->addStretch();
    auto* panel = new DoodlePanelBackground(panelContent);
    panel->setFixedSize(260, 260);
    // Third widget of row 5, after the swipe rows in columns 0 and 1 and the cards in column 2.
    // Only this last one advances the counter.
    grid->addWidget(panel, row++, 3);
    // Row 6 holds nothing and takes all extra height, which keeps the rows above it packed at the
    // top.
    grid->setRowStretch(row, 1);
    page->setMinimumSize(960, 560);
    return page;
}

QWidget* signInBackgroundPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* background = new AuthBgAnimatedIcons;
    // The ticker is stopped first, so it does not move the animation on from the time and parallax
    // set below. The page therefore shows a chosen frame and not whatever moment it was opened at.
    background->setTickerEnabled(false);
    background->setTime(3.2);
    background->setCurrentParallax(QPointF(0.3, -0.2));
    layout->addWidget(background);
    page->setMinimumSize(1000, 700);
    return page;
}

} // namespace

QList<GallerySection> decorGallerySections() {
    return {
        {QStringLiteral("decor"), QStringLiteral("Painters, swipe rows, decorations"), decorPage},
        {QStringLiteral("sign_in_background"), QStringLiteral("Sign-in background"),
         signInBackgroundPage},
    };
}
