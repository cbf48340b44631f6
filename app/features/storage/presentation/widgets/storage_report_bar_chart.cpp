/*
 * Draws grouped bars in two parts: one class holds columns, colours and a text style and paints
 * them on any QPainter, the other is the widget that derives such a painter from usage points and
 * the current theme. New points or a theme change lead to rebuild(), which swaps in a fresh
 * painter and requests an update only when it differs from the held one. Painting computes all
 * geometry from the widget's size at that moment, so a resize needs no rebuild.
 */
#include "features/storage/presentation/widgets/storage_report_bar_chart.h"

#include "features/storage/presentation/utils/storage_labels.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_file_size_formatter.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kReportBarGroupShare = 0.68;
constexpr double kReportBarCorner = 2;
constexpr double kReportDash = 4;
constexpr double kReportDashStep = 8;

// A bar with rounded top corners and a square foot.
QPainterPath reportBarPath(const QRectF& bar) {
    // The radius is capped by half the width and half the height, so a bar 8 px wide and 1 px high
    // gets 0.5 instead of 2 and its curves stay inside it.
    const double r = std::min({kReportBarCorner, bar.width() / 2, bar.height() / 2});
    QPainterPath path;
    path.moveTo(bar.left(), bar.bottom());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.left(), bar.top(), bar.left() + r, bar.top());
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.right(), bar.top(), bar.right(), bar.top() + r);
    path.lineTo(bar.right(), bar.bottom());
    path.closeSubpath();
    return path;
}

} // namespace

StorageReportPainter::StorageReportPainter(QList<StorageChartColumn> columns, QColor gridColor,
                                           QColor bandColor, StorageChartTextStyle labelStyle)
    : columns_(std::move(columns)), gridColor_(std::move(gridColor)),
      bandColor_(std::move(bandColor)), labelStyle_(std::move(labelStyle)) {
}

// Paints in layers: bands, grid with size labels, bars, then period labels, so the bars cover the
// grid lines. A size of 456 by 220 leaves a plot 400 wide and 200 high beside the gutters.
void StorageReportPainter::paint(QPainter& painter, const QSizeF& size) const {
    const double width = size.width();
    const double plotHeight = size.height() - kBottomGutter;
    if (columns_.isEmpty() || width - kLeftGutter <= 0 || plotHeight <= 0) {
        return;
    }
    qint64 max = 0;
    for (const StorageChartColumn& column : columns_) {
        for (const StorageChartBar& bar : column.bars) {
            max = std::max(max, bar.bytes);
        }
    }
    // Without any bytes not even the grid is drawn, and past this point max can be divided by.
    if (max <= 0) {
        return;
    }
    const double columnWidth = (width - kLeftGutter) / columns_.size();

    for (int index = 0; index < columns_.size(); index += 2) {
        painter.fillRect(QRectF(kLeftGutter + index * columnWidth, 0, columnWidth, plotHeight),
                         bandColor_);
    }

    QPen gridPen(gridColor_, 1);
    // A flat cap ends each dash exactly at its end point; a square cap would lengthen it on both
    // sides and narrow the gaps.
    gridPen.setCapStyle(Qt::FlatCap);
    // QFont reports a pixel size of -1 when it was set in points, hence the fallback.
    const double fontSize = labelStyle_.font.pixelSize() > 0 ? labelStyle_.font.pixelSize()
                                                             : labelStyle_.font.pointSizeF();
    for (int step = 0; step <= kGridSteps; ++step) {
        // Step 0 is the solid foot line, the last step is max at the top. With max 1000 and a plot
        // 200 high, step 2 lies at y 120 and is labelled as 400 bytes.
        const double y = plotHeight - plotHeight / kGridSteps * step;
        painter.setPen(gridPen);
        if (step == 0) {
            painter.drawLine(QPointF(kLeftGutter, y), QPointF(width, y));
        } else {
            for (double x = kLeftGutter; x < width; x += kReportDashStep) {
                painter.drawLine(QPointF(x, y), QPointF(std::min(x + kReportDash, width), y));
            }
        }
        const qint64 bytes = std::llround(double(max) / kGridSteps * step);
        paintText(painter, UtilFileSizeFormatter::format(bytes),
                  QRectF(0, y - fontSize - 2, kSizeLabelWidth, fontSize * 2),
                  Qt::AlignRight | Qt::AlignTop);
    }

    // For columns 100 px wide the group takes 68 and each margin 16; five bars then get slots of
    // 13.6 and, after the 1 px inset on both sides, are 11.6 wide. Slots under 4 px use a quarter
    // as inset, so the width stays positive.
    const double group = kReportBarGroupShare * columnWidth;
    const double margin = (columnWidth - group) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < columns_.size(); ++index) {
        const QList<StorageChartBar>& bars = columns_.at(index).bars;
        if (bars.isEmpty()) {
            continue;
        }
        const double slot = group / bars.size();
        const double inset = std::min(slot / 4, 1.0);
        const double left = kLeftGutter + index * columnWidth + margin;
        for (int k = 0; k < bars.size(); ++k) {
            const StorageChartBar& bar = bars.at(k);
            // An empty type still uses up its slot, as the left edge comes from k, so the other
            // bars keep their places.
            if (bar.bytes <= 0) {
                continue;
            }
            const double top = plotHeight - double(bar.bytes) / double(max) * plotHeight;
            const QRectF rect(QPointF(left + k * slot + inset, top),
                              QPointF(left + (k + 1) * slot - inset, plotHeight));
            painter.setBrush(bar.color);
            painter.drawPath(reportBarPath(rect));
        }
    }
    painter.restore();

    const double labelWidth = columnWidth > 0 ? columnWidth : 0;
    for (int index = 0; index < columns_.size(); ++index) {
        paintText(
            painter, columns_.at(index).label,
            QRectF(kLeftGutter + index * columnWidth, plotHeight + 4, labelWidth, kBottomGutter),
            Qt::AlignHCenter | Qt::AlignTop);
    }
}

void StorageReportPainter::paintText(QPainter& painter, const QString& text, const QRectF& box,
                                     Qt::Alignment alignment) const {
    const QFontMetricsF metrics(labelStyle_.font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    painter.save();
    painter.setFont(labelStyle_.font);
    painter.setPen(labelStyle_.color);
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

bool StorageReportPainter::shouldRepaint(const StorageReportPainter& previous) const {
    return gridColor_ != previous.gridColor_ || bandColor_ != previous.bandColor_ ||
           !(labelStyle_ == previous.labelStyle_) || columns_ != previous.columns_;
}

// Members are initialised in declaration order, so points_ must stay declared before painter_:
// buildPainter() already reads it here.
StorageReportBarChart::StorageReportBarChart(QList<StorageUsagePoint> points, qreal height,
                                             QWidget* parent)
    : QWidget(parent), points_(std::move(points)), height_(height), painter_(buildPainter()) {
    setObjectName(QStringLiteral("storageReportBarChart"));
    setFixedHeight(qRound(height_));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { rebuild(); });
}

QSize StorageReportBarChart::sizeHint() const {
    return QSize(400, qRound(height_));
}

void StorageReportBarChart::setPoints(QList<StorageUsagePoint> points) {
    points_ = std::move(points);
    rebuild();
}

StorageReportPainter StorageReportBarChart::buildPainter() const {
    // Sets the order of the bars in every column. Several entries of one type are summed, and a
    // type without entries still yields a bar of 0 bytes.
    static constexpr StorageFileType kOrder[] = {StorageFileType::documents,
                                                 StorageFileType::images, StorageFileType::audio,
                                                 StorageFileType::video, StorageFileType::media};
    QList<StorageChartColumn> columns;
    for (const StorageUsagePoint& point : points_) {
        StorageChartColumn column;
        column.label = point.label;
        for (StorageFileType type : kOrder) {
            qint64 bytes = 0;
            for (const StorageTypeUsage& usage : point.byDataType) {
                if (usage.type == type) {
                    bytes += usage.bytes;
                }
            }
            column.bars.append({bytes, storageFileTypeColor(type)});
        }
        columns.append(column);
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppColorScheme& scheme = theme.colorScheme;
    const QColor grid = theme.isDark() ? scheme.surfaceContainerHigh() : scheme.outlineVariant();
    QColor band = storageTrackColor(theme);
    band.setAlphaF(0.35);
    const QFont font = AppTheme::font(theme, AppTextStyle{10, 400, 1.0});
    return StorageReportPainter(std::move(columns), grid, band,
                                StorageChartTextStyle{font, scheme.onSurfaceVariant()});
}

void StorageReportBarChart::rebuild() {
    StorageReportPainter next = buildPainter();
    // Compare before the move below, which overwrites the old painter_. The new one is kept even
    // when no repaint is due.
    const bool repaint = next.shouldRepaint(painter_);
    painter_ = std::move(next);
    if (repaint) {
        ++repaintRequests_;
        update();
    }
}

void StorageReportBarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, size());
}

void StorageReportBarChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}
