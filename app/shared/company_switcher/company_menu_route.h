#pragma once

#include "framework/navigation/modal_route.h"

#include <QRect>

// The route of a company menu: a transparent barrier that closes it on a click outside,
// the card fading in at the place CompanyMenuGeometry gives for the pill.
class CompanyMenuRoute : public ModalRoute {
    Q_OBJECT
public:
    // `card` is a MenuCardFrame-based widget whose visible card starts kShadow inside it;
    // `pill` is in the navigator's coordinates.
    CompanyMenuRoute(QWidget* card, const QRect& pill, int maxWidth);

    static constexpr int kFadeMs = 120;

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;
    void layoutView(const QRect& area, qreal progress) override;

private:
    QRect pill_;
    int maxWidth_;
};

// The outermost navigator holding `widget`, where the menus open; null outside one.
Navigator* companyMenuNavigator(const QWidget* widget);

// Closes the menu route holding `card` with `result`.
void closeCompanyMenu(QWidget* card, const QVariant& result = {});
