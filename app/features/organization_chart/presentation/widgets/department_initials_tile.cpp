/*
 * Draws a filled shape with centred initials. The widget only stores its values and passes them to
 * the static paintTile, which other painters can call directly with their own box.
 */
#include "features/organization_chart/presentation/widgets/department_initials_tile.h"

#include "utils/common/sender_avatar_color.h"

#include <QPainter>
#include <QPainterPath>

DepartmentInitialsTile::DepartmentInitialsTile(const QString& name, const QString& initials,
                                               int side, Shape shape, int fontPixels,
                                               QWidget* parent)
    : QWidget(parent), name_(name), initials_(initials), shape_(shape), fontPixels_(fontPixels) {
    setFixedSize(side, side);
}

// Changes content only; the side, shape and font size stay as constructed.
void DepartmentInitialsTile::setDepartment(const QString& name, const QString& initials) {
    name_ = name;
    initials_ = initials;
    update();
}

void DepartmentInitialsTile::paintTile(QPainter& painter, const QRectF& box, const QString& name,
                                       const QString& initials, qreal cornerRadius,
                                       int fontPixels) {
    // Paired with restore(), so the caller's font, pen and render hints survive the call.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    // The colour follows the name, not the initials.
    painter.fillPath(shape, senderAvatarColor(name));
    QFont font = painter.font();
    font.setPixelSize(fontPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, initials);
    painter.restore();
}

void DepartmentInitialsTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box(rect());
    // Half the width as radius makes a square box a circle: a side of 32 gives 16.
    paintTile(painter, box, name_, initials_, shape_ == Shape::circle ? box.width() / 2 : 8,
              fontPixels_);
}
