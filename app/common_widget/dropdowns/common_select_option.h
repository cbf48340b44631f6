#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QRectF;

// A small picture painted before an option's label (rows are painted, not
// widgets, so long option lists stay cheap).
struct CommonSelectLeading {
    QSizeF size;
    std::function<void(QPainter&, const QRectF&)> paint;

    bool isNull() const { return !paint || size.isEmpty(); }
    // An asset icon, tinted when `color` is valid.
    static CommonSelectLeading svg(const QString& iconPath, QSizeF size = {18, 18},
                                   const QColor& color = QColor());
    // A filled dot (status and priority colours).
    static CommonSelectLeading dot(const QColor& color, qreal diameter = 10);
};

// One choice of a CommonSelectDropdown. `label` is what is shown and also the
// option's identity in the dropdown; `id` is the caller's key.
struct CommonSelectOption {
    QString id;
    QString label;
    CommonSelectLeading leading;
};
