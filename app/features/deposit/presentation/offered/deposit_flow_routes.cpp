/*
 * Moves pages of the top-up flow on and off the navigator found from a widget's context. A page
 * passed in belongs to these functions from then on. The route names double as markers: leaving
 * the flow pops for as long as the top route carries one of them.
 */
#include "features/deposit/presentation/offered/deposit_flow_routes.h"

#include "features/deposit/presentation/pages/deposit_checkout_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

void DepositFlowRoutes::push(QWidget* context, QWidget* page, const QString& name) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // With no navigator to take the page it is deleted here, so callers must not touch the
        // pointer after the call.
        delete page;
        return;
    }
    navigator->push(new PageRoute(page, name));
}

void DepositFlowRoutes::pushReplacement(QWidget* context, QWidget* page, const QString& name) {
    Navigator* navigator = Navigator::of(context);
    Route* route = Route::of(context);
    if (!navigator || !route) {
        delete page;
        return;
    }
    auto* replacement = new PageRoute(page, name.isEmpty() ? QString::fromLatin1(result) : name);
    // When another route already lies on top, the context's own route is swapped in place instead
    // of the top one.
    if (route->isCurrent()) {
        navigator->pushReplacement(replacement);
    } else {
        navigator->replaceRoute(route, replacement);
    }
}

bool DepositFlowRoutes::isFlowRoute(const Route* route) {
    if (!route) {
        return false;
    }
    const QString& name = route->name();
    return name == QLatin1String(checkout) || name == QLatin1String(waiting) ||
           name == QLatin1String(result);
}

void DepositFlowRoutes::popToLedger(QWidget* context,
                                    const std::function<bool(const Route*)>& isFlow) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return;
    }
    // canPop() ends the loop at the last route even if that is a flow route.
    while (navigator->canPop() &&
           (isFlow ? isFlow(navigator->currentRoute()) : isFlowRoute(navigator->currentRoute()))) {
        navigator->pop();
    }
}

void DepositFlowRoutes::openCheckout(QWidget* context, ProviderContainer& container) {
    push(context, new DepositCheckoutPage(container), QString::fromLatin1(checkout));
}
