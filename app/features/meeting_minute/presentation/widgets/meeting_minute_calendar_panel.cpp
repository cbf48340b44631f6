/*
 * Paints a rounded, bordered panel and, on request, a soft shadow that lies outside the panel's
 * own area. A widget cannot paint beyond its rectangle, so the panel installs an event filter on
 * its parent and draws the shadow during the parent's paint event. Frame and shadow are cached
 * images: the shadow is made from the frame, so a new frame discards the old shadow. Changes of
 * size, place, visibility, parent or theme must also repaint the parent, or stale shadow pixels
 * would stay there. A helper at the end builds the header row used by calendar views.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// Qt's own blur, the one its drop-shadow effect runs: the cached shadow matches the effect's
// pixels.
QT_BEGIN_NAMESPACE
extern void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                         int transposed = 0);
QT_END_NAMESPACE

namespace {
constexpr qreal kCalendarPanelRadius = 6;
constexpr qreal kShadowBlurRadius = 16;
const QPointF kShadowOffset(0, 2);
} // namespace

MeetingMinuteCalendarPanel::MeetingMinuteCalendarPanel(bool shadow, int padding, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), shadow_(shadow) {
    // The border stays visible around content that fills the panel.
    const int inset = qMax(1, padding);
    // With no padding the inset is still 1 px, the width of the border; a padding of 8 gives 8,
    // not 9.
    layout_->setContentsMargins(inset, inset, inset, inset);
    layout_->setSpacing(0);
    // The parent given to the base constructor raises no event that this class could see, so it is
    // picked up by hand. Later parents come through ParentChange.
    watchParent();
    // No cache is cleared here: the images compare their colours when next asked for and rebuild
    // themselves if the theme changed them.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        update();
        updateParent();
    });
}

// The panel's box joined with its shifted copy grown by the blur radius. For a 200 x 100 panel the
// copy spans -16 to 216 across and -14 to 118 down, so the result starts at (-16, -14) and
// measures 232 x 132.
QRect MeetingMinuteCalendarPanel::shadowRect() const {
    const QRectF box(rect());
    return box
        .united(box.translated(kShadowOffset)
                    .adjusted(-kShadowBlurRadius, -kShadowBlurRadius, kShadowBlurRadius,
                              kShadowBlurRadius))
        .toAlignedRect();
}

QImage MeetingMinuteCalendarPanel::frameImage() const {
    const qreal dpr = devicePixelRatioF();
    const QColor border = appColors(this).divider;
    const QColor fill = ThemeController::themeOf(this).colorScheme.surface;
    // The key is the size in device pixels, the pixel ratio and both colours, so moving to a
    // screen with another scale redraws the frame as well.
    if (frameImage_.isNull() || frameImage_.size() != size() * dpr ||
        frameImage_.devicePixelRatio() != dpr || frameColors_ != std::pair(border, fill)) {
        frameImage_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        frameImage_.setDevicePixelRatio(dpr);
        frameImage_.fill(0);
        QPainter painter(&frameImage_);
        paintFrame(painter, rect());
        frameColors_ = {border, fill};
        // The shadow is blurred from this frame, so it must not outlive it. shadowImage relies on
        // this and checks nothing but its own colour.
        shadowImage_ = QImage();
    }
    return frameImage_;
}

QImage MeetingMinuteCalendarPanel::shadowImage() const {
    if (!shadow_) {
        return {};
    }
    // Must come before the cache test below: the call may renew the frame and thereby empty
    // shadowImage_.
    const QImage frame = frameImage();
    QColor color = ThemeController::themeOf(this).colorScheme.primary;
    color.setAlphaF(0.10);
    if (!shadowImage_.isNull() && shadowColor_ == color) {
        return shadowImage_;
    }
    // As the drop-shadow effect does it: the frame moved by the offset inside the padded
    // area, its alpha blurred and filled with the colour.
    const QRect area = shadowRect();
    const qreal dpr = frame.devicePixelRatio();
    QImage shape(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(dpr);
    shape.fill(0);
    {
        // The inner blocks end each painter before its image is read or painted by the next one.
        QPainter painter(&shape);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Moves from panel coordinates to those of the padded area: (0, 2) minus (-16, -14) puts
        // the frame at (16, 16), which leaves the full blur radius free on all sides.
        painter.drawImage(kShadowOffset - QPointF(area.topLeft()), frame);
    }
    QImage blurred(shape.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(dpr);
    blurred.fill(0);
    {
        QPainter painter(&blurred);
        qt_blurImage(&painter, shape, kShadowBlurRadius, false, true);
    }
    {
        QPainter painter(&blurred);
        // SourceIn keeps the blurred alpha as a mask and replaces the colour, so the tenth of
        // opacity in `color` is scaled by the blur.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(blurred.rect(), color);
    }
    shadowImage_ = blurred;
    shadowColor_ = color;
    return shadowImage_;
}

// Moves the event filter from the old parent to the new one. Both are repainted, the old to lose
// the shadow and the new to gain it. The pointer is a QPointer, so a parent that was deleted
// meanwhile reads as null and is skipped.
void MeetingMinuteCalendarPanel::watchParent() {
    if (!shadow_ || parent_ == parentWidget()) {
        return;
    }
    if (parent_) {
        parent_->removeEventFilter(this);
        parent_->update();
    }
    parent_ = parentWidget();
    if (parent_) {
        parent_->installEventFilter(this);
        parent_->update();
    }
}

void MeetingMinuteCalendarPanel::updateParent() {
    if (shadow_ && parent_) {
        parent_->update();
    }
}

bool MeetingMinuteCalendarPanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        watchParent();
        break;
    case QEvent::Resize:
        frameImage_ = QImage();
        shadowImage_ = QImage();
        // The shadow reaches past the panel, where the panel's own repaint does not go, so the
        // parent has to be repainted too.
        updateParent();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        updateParent();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Runs before the parent handles its paint event, so anything the parent then paints in this area
// covers the shadow. The base filter's result lets the event go on to the parent.
bool MeetingMinuteCalendarPanel::eventFilter(QObject* watched, QEvent* event) {
    // Behind the panel: the parent paints before its children.
    if (watched == parent_ && event->type() == QEvent::Paint && isVisible()) {
        QPainter painter(parent_);
        painter.drawImage(pos() + shadowRect().topLeft(), shadowImage());
    }
    return QWidget::eventFilter(watched, event);
}

void MeetingMinuteCalendarPanel::paintFrame(QPainter& painter, const QRect& box) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors(this).divider, 1));
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    // Half a pixel of inset centres the 1-px pen on the outermost pixel row, which keeps the
    // border sharp and inside the widget.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kCalendarPanelRadius,
                            kCalendarPanelRadius);
}

void MeetingMinuteCalendarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shadow_) {
        // Laid over the shadow as the effect laid its rendering: the frame's soft edge
        // blends exactly as before.
        painter.drawImage(QPoint(0, 0), frameImage());
        return;
    }
    paintFrame(painter, rect());
}

// The header is returned without a parent, so the caller has to place it. Its layouts take over
// `title`, `subtitle` and `trailing` as children of the header, which then deletes them with
// itself. `context` only supplies the text theme. The texts take the spare width and push
// `trailing` to the right edge.
QWidget* meetingMinuteViewHeader(const QWidget* context, QLabel* title, QLabel* subtitle,
                                 int titleSize, QWidget* trailing, const QString& name) {
    auto* header = new QWidget;
    header->setObjectName(name + QStringLiteral("Header"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title->setObjectName(name + QStringLiteral("Title"));
    AppFonts::apply(*title, titleSize, QFont::DemiBold);
    texts->addWidget(title);
    applyTextStyle(subtitle, appTextTheme(context).bodySmall);
    applyTextColor(subtitle, AppTextColorRole::onSurfaceVariant);
    texts->addWidget(subtitle);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(trailing, 0, Qt::AlignVCenter);
    return header;
}
