/*
 * Places a menu card at its pill on a transparent modal route and fades it with the route's
 * progress. contentGeometry() sizes the frame with its shadow around the visible card, and
 * layoutView() maps the progress to opacity. The two free functions close the route from inside
 * the card and find the navigator to open it in.
 */
#include "shared/company_switcher/company_menu_route.h"

#include "shared/company_switcher/company_menu_geometry.h"
#include "shared/company_switcher/menu_card_frame.h"

#include "framework/navigation/navigator.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>

CompanyMenuRoute::CompanyMenuRoute(QWidget* card, const QRect& pill, int maxWidth)
    : ModalRoute(card, QStringLiteral("companyMenu")), pill_(pill), maxWidth_(maxWidth) {
    setTransitionDuration(kFadeMs);
    setBarrierColor(Qt::transparent);
    setDismissible(true);
}

QRect CompanyMenuRoute::contentGeometry(const QRect& area, qreal) const {
    const CompanyMenuGeometry place = CompanyMenuGeometry::place(pill_, area.width(), maxWidth_);
    constexpr int kShadow = MenuCardFrame::kShadow;
    const int width = place.width + 2 * kShadow;
    QWidget* card = content();
    int height = card->hasHeightForWidth() ? card->heightForWidth(width) : -1;
    if (height < 0) {
        height = preferredContentSize().height();
    }
    // A long company list must not run off the window: the card's list scrolls instead.
    constexpr int kBottomInset = 8;
    // Counted from the frame's top, kShadow above the card, so the visible card ends at the latest
    // 8 above the area's bottom while its lower shadow may reach past that.
    const int room = area.height() - kBottomInset - place.top + 2 * kShadow;
    height = std::max(0, std::min(height, room));
    return QRect(area.left() + place.left - kShadow, area.top() + place.top - kShadow, width,
                 height);
}

void CompanyMenuRoute::layoutView(const QRect& area, qreal progress) {
    ModalRoute::layoutView(area, progress);
    QWidget* card = content();
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    // Disabled at full opacity, the effect no longer renders the card through an offscreen pixmap;
    // below 1 it is reused.
    if (progress >= 1) {
        if (fade) {
            fade->setEnabled(false);
        }
        return;
    }
    if (!fade) {
        fade = new QGraphicsOpacityEffect(card);
        card->setGraphicsEffect(fade);
    }
    fade->setEnabled(true);
    fade->setOpacity(progress);
}

void closeCompanyMenu(QWidget* card, const QVariant& result) {
    Route::closeRouteOf(card, result);
}

Navigator* companyMenuNavigator(const QWidget* widget) {
    Navigator* navigator = Navigator::of(widget);
    // Climbs through nested navigators until none encloses the current one.
    while (navigator && Navigator::of(navigator->parentWidget())) {
        navigator = Navigator::of(navigator->parentWidget());
    }
    return navigator;
}
