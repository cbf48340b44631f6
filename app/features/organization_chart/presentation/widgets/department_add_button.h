#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class AppLocalizations;
class CommonPopupMenu;
class QPainter;
class QWidget;
enum class DepartmentFormMode;

// The round "+" on the selected card and its menu of what to add next to it.
class DepartmentAddButton {
public:
    static constexpr qreal kSide = 28;
    static constexpr int kMenuGap = 36;

    // Centred on the card's width, 30 above where the connectors leave it.
    static QRectF rectFor(const QPointF& cardTopLeft);
    static void paint(QPainter& painter, const QRectF& box, const QImage& plusIcon);
    // "Add Same-level" is left out beside a top-level department: there is no level above it
    // to share.
    static CommonPopupMenu* buildMenu(const AppLocalizations& texts, bool selectedIsTopLevel,
                                      std::function<void(DepartmentFormMode)> onChosen,
                                      QWidget* parent);
};
