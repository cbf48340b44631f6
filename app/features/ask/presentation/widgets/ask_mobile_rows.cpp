/*
 * Draws the rows of the ask feature's mobile menus and cleanup choices. One row is painted
 * straight onto a caller's painter; the others are widgets whose constructors build an icon and
 * text content, then hand it to a shared helper that wraps it in an ink well filling the row. A
 * press travels from the well through a lambda to the row's tap(), which runs the stored callback.
 * The lambdas capture the row itself, so a well must not outlive its row.
 */
#include "features/ask/presentation/widgets/ask_mobile_rows.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/styled_label.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ask {

namespace {

// Laid out as alpha, red, green, blue: FF is opaque, then EF, 44, 44 gives 239, 68, 68. It has to
// go through QColor::fromRgba, as QColor's plain QRgb constructor ignores the alpha.
constexpr QRgb kMobileRowRed = 0xFFEF4444;

// Starts with empty text, so a row shows no words until setText runs on it. The context supplies
// the styling; the parent comes from the layout the label is later added to.
QLabel* mobileRowLabel(const QWidget* context, const AppTextStyle& style, const QColor& color) {
    return styledLabel(QString(), style, color, context);
}

// The icon centred in a slot `width` wide.
QWidget* mobileRowIconSlot(QWidget* icon, int width) {
    auto* slot = new QWidget;
    slot->setFixedWidth(width);
    auto* layout = new QHBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return slot;
}

// Call it once per owner, and only while the owner has no layout: Qt refuses to install a second
// one. The zero margins let the well cover the whole owner, so the padding belongs to the tappable
// area.
CommonInkWell* mobileRowWell(QWidget* owner, QWidget* content, std::function<void()> onTap,
                             const QMargins& padding) {
    auto* well = new CommonInkWell(content, std::move(onTap));
    well->setBorderRadius(8);
    well->setPadding(padding);
    auto* outer = new QHBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(well);
    return well;
}

} // namespace

// Paints without creating child widgets. The painter's font and pen are left changed, so a caller
// that needs the old ones must save and restore them.
void HistorySessionRow::paint(QPainter& painter, const QRect& rect, const QString& title,
                              const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    const QFont font = AppTheme::font(theme, AppTextStyle{14, 400, 1.3});
    painter.setFont(font);
    painter.setPen(theme.colorScheme.onSurface);
    // Keeps the title clear of the dots. QRect::right() is left + width - 1, so the icon below
    // starts one pixel further left than this sum suggests and the real gap is 11, not 12.
    const QRect text = rect.adjusted(kHorizontalPadding, 0, -(kHorizontalPadding + kIcon + 12), 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(title, Qt::ElideRight, text.width()));
    // Dividing by 2.0 keeps the half pixel when the height and icon size differ by an odd number:
    // a difference of 5 gives an offset of 2.5.
    const QRectF icon(rect.right() - kHorizontalPadding - kIcon,
                      rect.top() + (rect.height() - kIcon) / 2.0, kIcon, kIcon);
    CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/three_dots_icon.svg"),
                     theme.colorScheme.onSurfaceVariant());
}

HistoryActionRow::HistoryActionRow(QWidget* icon, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The fixed slot lines up labels across rows whatever their icon's width: the text starts 26 +
    // 12 = 38 pixels into the content.
    row->addWidget(mobileRowIconSlot(icon, 26));
    label_ = mobileRowLabel(this, AppTextStyle{14, 500, 1.3},
                            ThemeController::themeOf(this).colorScheme.onSurface);
    row->addWidget(label_, 1);
    onTap_ = std::move(onTap);
    well_ = mobileRowWell(
        this, content, [this] { tap(); }, QMargins(8, 10, 8, 10));
}

void HistoryActionRow::setLabel(const QString& label) {
    label_->setText(label);
}

QString HistoryActionRow::label() const {
    return label_->text();
}

void HistoryActionRow::tap() {
    // The tap may close what holds this row: it runs from its own copy.
    const std::function<void()> onTap = onTap_;
    if (onTap) {
        // Nothing may touch a member after this call, since the row can already be destroyed.
        onTap();
    }
}

OverflowRow::OverflowRow(QWidget* icon, const QString& label, std::function<void()> onTap,
                         bool destructive, QWidget* parent)
    : QWidget(parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(mobileRowIconSlot(icon, 28));
    label_ =
        mobileRowLabel(this, AppTextStyle{15, 500, 1.3},
                       destructive ? QColor::fromRgba(kMobileRowRed) : appColors(this).brandText);
    label_->setText(label);
    row->addWidget(label_, 1);
    onTap_ = std::move(onTap);
    well_ = mobileRowWell(
        this, content, [this] { tap(); }, QMargins(16, 12, 16, 12));
}

QString OverflowRow::label() const {
    return label_->text();
}

// Reads the colour back from the label's palette instead of working it out again from the
// destructive flag.
QColor OverflowRow::labelColor() const {
    return label_->palette().color(QPalette::WindowText);
}

void OverflowRow::tap() {
    // The tap may close what holds this row: it runs from its own copy.
    const std::function<void()> onTap = onTap_;
    if (onTap) {
        onTap();
    }
}

CleanupOptionRow::CleanupOptionRow(const QString& iconPath, const QString& label,
                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), iconPath_(iconPath) {
    const QColor red = QColor::fromRgba(kMobileRowRed);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new CommonSvg(iconPath, 20, 20, red));
    label_ = mobileRowLabel(this, AppTextStyle{15, 500, 1.3}, red);
    label_->setText(label);
    row->addWidget(label_, 1);
    onTap_ = std::move(onTap);
    well_ = mobileRowWell(
        this, content, [this] { tap(); }, QMargins(16, 12, 16, 12));
}

QString CleanupOptionRow::label() const {
    return label_->text();
}

void CleanupOptionRow::tap() {
    // The tap may close what holds this row: it runs from its own copy.
    const std::function<void()> onTap = onTap_;
    if (onTap) {
        onTap();
    }
}

CleanupChoiceTile::CleanupChoiceTile(const QString& iconPath, std::function<void()> onTap,
                                     QWidget* parent)
    : QWidget(parent), iconPath_(iconPath) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor red = QColor::fromRgba(kMobileRowRed);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // Top alignment keeps the icon beside the title when the description wraps onto more lines.
    row->addWidget(new CommonSvg(iconPath, 20, 20, red), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    title_ = mobileRowLabel(this, AppTextStyle{15, 600, 1.3}, red);
    texts->addWidget(title_);
    description_ =
        mobileRowLabel(this, AppTextStyle{12, 400, 1.4}, theme.colorScheme.onSurfaceVariant());
    description_->setWordWrap(true);
    texts->addWidget(description_);
    // The text column has no widget of its own; joining the row is what makes both labels children
    // of the content.
    row->addLayout(texts, 1);
    onTap_ = std::move(onTap);
    well_ = mobileRowWell(
        this, content, [this] { tap(); }, QMargins(14, 14, 14, 14));
}

void CleanupChoiceTile::setTexts(const QString& title, const QString& description) {
    title_->setText(title);
    description_->setText(description);
}

QString CleanupChoiceTile::title() const {
    return title_->text();
}

QString CleanupChoiceTile::description() const {
    return description_->text();
}

// Only stores the state and repaints. It does not run the callback, and a tap does not call it, so
// whoever handles the tap must set the selection.
void CleanupChoiceTile::setSelected(bool selected) {
    selected_ = selected;
    update();
}

// Looked up on each call, so every repaint uses the current theme's divider colour.
QColor CleanupChoiceTile::borderColor() const {
    return selected_ ? QColor::fromRgba(kMobileRowRed)
                     : ThemeController::themeOf(this).dividerColor;
}

void CleanupChoiceTile::tap() {
    // The tap may close what holds this row: it runs from its own copy.
    const std::function<void()> onTap = onTap_;
    if (onTap) {
        onTap();
    }
}

void CleanupChoiceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the stroke would fall outside the widget and be
    // clipped. With a width of 2 the path moves in by 1 and the stroke covers the outer 2 pixels.
    // The radius of 8 matches the well's.
    const qreal inset = borderWidth() / 2;
    painter.setPen(QPen(borderColor(), borderWidth()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

} // namespace ask
