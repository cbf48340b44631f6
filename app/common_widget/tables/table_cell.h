#pragma once

#include "common_widget/brand_accent.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QFont;
class QPainter;
class QRectF;

// A small round action button of a table row (edit, resend, delete...).
struct TableIconAction {
    QString iconPath;
    // The fill at rest and the icon colour under the pointer.
    QColor idleColor = QColor::fromRgba(0xFFE2EAFF);
    // The icon colour at rest and the fill under the pointer.
    QColor accentColor = QColor::fromRgba(kBrandColor);
    std::function<void()> onTap;
    // Shows a spinner and ignores taps.
    bool isLoading = false;
    QString tooltip;
};

// What one cell of a painted table shows: a text, action buttons (after the
// text, left to right), or content drawn by `paint`.
struct TableCell {
    QString text;
    // Invalid: the theme's table text colour.
    QColor textColor;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QList<TableIconAction> actions;
    std::function<void(QPainter& painter, const QRectF& rect)> paint;
    // With `paint`: the width the painting needs to show whole, inside the cell's margins,
    // given the font the painter starts with. Absent: unknown, so the column keeps its share.
    std::function<qreal(const QFont& font)> measure;
    // Shown over the cell away from its action buttons (a painted cell's explanation).
    QString tooltip;
    // What a screen reader reads for a painted cell without text.
    QString accessibleText;

    static TableCell ofText(const QString& text) { return TableCell{text}; }
    static TableCell ofActions(QList<TableIconAction> actions) {
        TableCell cell;
        cell.actions = std::move(actions);
        return cell;
    }
};
