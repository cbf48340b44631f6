/*
 * Draws byte counts per file type as a pie or a ring. The widget turns its items into coloured
 * slices in buildPainter(), and StorageDonutPainter then holds everything the drawing needs, so
 * paintEvent() just runs it. setItems(), a theme change and a language change all go through
 * rebuild(), which swaps in a new painter and asks for a repaint when shouldRepaint() finds a
 * difference. Angles are radians, clockwise from three o'clock, until degreesOf() converts them
 * for Qt.
 */
#include "features/storage/presentation/widgets/storage_donut_chart.h"

#include "features/storage/presentation/utils/storage_labels.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDonutFullTurn = 2 * std::numbers::pi;

// The twelve o'clock start of -pi/2 becomes +90 degrees, and a clockwise quarter sweep of pi/2
// becomes -90.
double degreesOf(double radians) {
    // Screen angles grow clockwise; Qt's arc angles grow counter-clockwise.
    return -radians * 180.0 / std::numbers::pi;
}

} // namespace

StorageDonutPainter::StorageDonutPainter(QList<StorageChartBar> slices, QColor trackColor,
                                         double holeRatio, StorageChartTextStyle labelStyle,
                                         PercentFormat percentFormat)
    : slices_(std::move(slices)), trackColor_(std::move(trackColor)), holeRatio_(holeRatio),
      labelStyle_(std::move(labelStyle)), percentFormat_(std::move(percentFormat)) {
}

// Lays the slices end to end in list order from twelve o'clock. Slices of 75 and 25 bytes sweep
// 270 and 90 degrees.
void StorageDonutPainter::paint(QPainter& painter, const QSizeF& size) const {
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double radius = std::min(size.width(), size.height()) / 2;
    qint64 total = 0;
    for (const StorageChartBar& slice : slices_) {
        total += slice.bytes;
    }
    // Without any bytes the track colour fills the whole ring or disc. Returning here also keeps
    // the shares below from dividing by zero.
    if (total < 1) {
        paintSector(painter, centre, radius, trackColor_, 0, kDonutFullTurn);
        return;
    }
    double start = -std::numbers::pi / 2;
    for (const StorageChartBar& slice : slices_) {
        const double share = double(slice.bytes) / double(total);
        const double sweep = share * kDonutFullTurn;
        paintSector(painter, centre, radius, slice.color, start, sweep);
        // 0.32 rad is about 5.1 % of the turn: a 5 % slice (0.314 rad) stays blank, a 6 % slice
        // (0.377 rad) gets its label.
        if (sweep >= kLabelSweep) {
            // A ring's label sits midway between the hole and the outer edge: ratio 0.6 and radius
            // 85 give 0.8 * 85 = 68, the same circle that paintSector() strokes along.
            const double labelRadius = holeRatio_ > 0 ? ((1 - holeRatio_) / 2 + holeRatio_) * radius
                                                      : kPieLabelRadius * radius;
            const double middle = start + sweep / 2;
            const QPointF at =
                centre + QPointF(labelRadius * std::cos(middle), labelRadius * std::sin(middle));
            paintLabel(painter, percentFormat_ ? percentFormat_(share) : QString(), at);
        }
        start += sweep;
    }
}

void StorageDonutPainter::paintSector(QPainter& painter, QPointF centre, double radius,
                                      const QColor& color, double start, double sweep) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A slice that holds all the bytes has share 1 and so exactly a full turn. It is drawn as an
    // ellipse, because a closed sector would add a line from the centre to the rim.
    const bool full = sweep >= kDonutFullTurn;
    if (holeRatio_ > 0) {
        // The ring is one thick stroke along its middle line: radius 85 and ratio 0.6 give a
        // thickness of 34 and an arc radius of 68, which covers 51 to 85.
        const double thickness = (1 - holeRatio_) * radius;
        const double arcRadius = radius - thickness / 2;
        const QRectF box(centre.x() - arcRadius, centre.y() - arcRadius, arcRadius * 2,
                         arcRadius * 2);
        QPainterPath arc;
        if (full) {
            arc.addEllipse(box);
        } else {
            arc.arcMoveTo(box, degreesOf(start));
            arc.arcTo(box, degreesOf(start), degreesOf(sweep));
        }
        QPen pen(color, thickness);
        // QPen's default square cap would run half the thickness past each end and cover part of
        // the neighbouring slices.
        pen.setCapStyle(Qt::FlatCap);
        painter.strokePath(arc, pen);
    } else {
        const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
        QPainterPath sector;
        if (full) {
            sector.addEllipse(box);
        } else {
            sector.moveTo(centre);
            sector.arcTo(box, degreesOf(start), degreesOf(sweep));
            sector.closeSubpath();
        }
        painter.fillPath(sector, color);
    }
    painter.restore();
}

void StorageDonutPainter::paintLabel(QPainter& painter, const QString& text, QPointF centre) const {
    painter.save();
    painter.setFont(labelStyle_.font);
    painter.setPen(labelStyle_.color);
    const QFontMetricsF metrics(labelStyle_.font);
    const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
    painter.drawText(QRectF(centre - QPointF(box.width() / 2, box.height() / 2), box),
                     Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

bool StorageDonutPainter::shouldRepaint(const StorageDonutPainter& previous) const {
    return trackColor_ != previous.trackColor_ || holeRatio_ != previous.holeRatio_ ||
           !(labelStyle_ == previous.labelStyle_) || slices_ != previous.slices_;
}

// painter_ is built in the initializer list from items_ and holeRatio_, so both must stay declared
// before it in the class.
StorageDonutChart::StorageDonutChart(QList<StorageTypeUsage> items, qreal size, double holeRatio,
                                     QWidget* centerChild, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), size_(size), holeRatio_(holeRatio),
      centerChild_(centerChild), painter_(buildPainter()) {
    setObjectName(QStringLiteral("storageDonutChart"));
    setFixedSize(qRound(size_), qRound(size_));
    if (centerChild_) {
        centerChild_->setParent(this);
        // setParent() hides a widget, so the child needs showing again. A pie has no hole and
        // keeps it hidden.
        centerChild_->setVisible(holeRatio_ > 0);
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { rebuild(); });
}

QSize StorageDonutChart::sizeHint() const {
    return QSize(qRound(size_), qRound(size_));
}

void StorageDonutChart::setItems(QList<StorageTypeUsage> items) {
    items_ = std::move(items);
    rebuild();
}

StorageDonutPainter StorageDonutChart::buildPainter() const {
    QList<StorageChartBar> slices;
    for (const StorageTypeUsage& item : items_) {
        // Types at 0 bytes would have no sweep, so they get no slice.
        if (item.bytes > 0) {
            slices.append({item.bytes, storageFileTypeColor(item.type)});
        }
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QFont font = AppTheme::font(theme, AppTextStyle{11, 600, 1.0});
    const QColor color = holeRatio_ > 0 ? theme.colorScheme.onSurface : QColor(Qt::white);
    // The formatter below captures this by value, since the painter keeps it after this method has
    // returned.
    const QLocale locale(AppLocalizations::orEnglish(this).localeName());
    return StorageDonutPainter(std::move(slices), storageTrackColor(theme), holeRatio_,
                               StorageChartTextStyle{font, color}, [locale](double fraction) {
                                   // Each share is rounded on its own, so the labels need not add
                                   // up to 100: three equal slices each read 33.
                                   return locale.toString(qRound(fraction * 100)) +
                                          QLatin1Char('%');
                               });
}

void StorageDonutChart::rebuild() {
    StorageDonutPainter next = buildPainter();
    // Has to come before the assignment, which overwrites the painter it compares with.
    const bool repaint = next.shouldRepaint(painter_);
    painter_ = std::move(next);
    if (repaint) {
        ++repaintRequests_;
        update();
    }
}

void StorageDonutChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, size());
}

void StorageDonutChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (centerChild_) {
        // The inset equals the ring's thickness: size 170 and ratio 0.6 give 34 on each side and
        // leave a 102 pixel square, as wide as the hole.
        const int inset = qRound((1 - holeRatio_) * size_ / 2);
        centerChild_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    }
}

void StorageDonutChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
