#pragma once

#include "common_widget/tables/table_cell.h"

#include <QWidget>

class QVariantAnimation;

// The small action button of table rows: a 30 × 30 pill that swaps its fill
// and icon colours under the pointer (over 150 ms). While loading it shows a
// spinner in the icon colour and ignores taps.
class HoverableTableIcon : public QWidget {
    Q_OBJECT
public:
    explicit HoverableTableIcon(const TableIconAction& action, QWidget* parent = nullptr);

    void setAction(const TableIconAction& action);
    const TableIconAction& action() const { return action_; }
    void setIsLoading(bool isLoading);

    bool isHovered() const { return hovered_; }
    // 0 at rest, 1 fully hovered; settable so a frame can be checked.
    qreal hoverProgress() const { return progress_; }
    void setHoverProgress(qreal progress);
    QColor fillColor() const;
    QColor iconColor() const;

    QSize sizeHint() const override { return {kSize, kSize}; }

    static constexpr int kSize = 30;
    static constexpr int kAnimationMs = 150;
    // Draws the button's look into a kSize square `rect`; `spinAngle` turns
    // the loading arc. Shared with painted tables.
    static void paint(QPainter& painter, const QRectF& rect, const TableIconAction& action,
                      qreal hoverProgress, qreal spinAngle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void animateTo(qreal target);
    void updateSpin();

    TableIconAction action_;
    bool hovered_ = false;
    qreal progress_ = 0;
    qreal spinAngle_ = 0;
    QVariantAnimation* hover_;
    QVariantAnimation* spin_;
};
