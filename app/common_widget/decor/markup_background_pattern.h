#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>

class ProviderContainer;

// The pattern's monochrome glyphs, rasterised once per container.
using MarkupPatternIcons = std::shared_ptr<const QList<QImage>>;

class MarkupPatternIconsNotifier : public AsyncNotifier<MarkupPatternIcons> {
protected:
    QCoro::Task<MarkupPatternIcons> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<MarkupPatternIconsNotifier> markupPatternIconsProvider;

// A background of small glyphs behind the image viewer's pages; clicks pass through.
// Nothing until the glyphs have loaded (and there is at least one); then 26 × 26 glyphs
// every 103 px both ways, rows from 51.5 px above the top and columns from 25.75 px left
// of the left edge, one row and one column more than the area needs; row i, column j
// shows glyph ((columns + 4) × i + j) modulo the glyph count.
class MarkupBackgroundPattern : public QWidget {
    Q_OBJECT
public:
    static constexpr double kIconSize = 26;
    static constexpr double kSpacing = 103;
    static constexpr double kRowStart = -51.5;
    static constexpr double kColumnStart = -25.75;

    struct Cell {
        QPointF topLeft;
        int icon = 0;
        bool operator==(const Cell&) const = default;
    };

    explicit MarkupBackgroundPattern(ProviderContainer& container, QWidget* parent = nullptr);

    // The glyph cells covering `size` for `iconCount` glyphs (none without glyphs).
    static QList<Cell> cellsFor(const QSizeF& size, int iconCount);
    int loadedIconCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ProviderContainer& container_;
    QList<QImage> tinted_;
    QColor tint_;
};
