/*
 * Gives the token top-up its own route names and hands the navigation to the deposit flow.
 */
#include "features/token_management/presentation/pages/token_flow_routes.h"

#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "framework/navigation/route.h"

void TokenFlowRoutes::push(QWidget* context, QWidget* page, const QString& name) {
    DepositFlowRoutes::push(context, page, name);
}

void TokenFlowRoutes::pushReplacement(QWidget* context, QWidget* page) {
    DepositFlowRoutes::pushReplacement(context, page, QString::fromLatin1(result));
}

bool TokenFlowRoutes::isFlowRoute(const Route* route) {
    if (!route) {
        return false;
    }
    const QString& name = route->name();
    return name == QLatin1String(checkout) || name == QLatin1String(qr) ||
           name == QLatin1String(waiting) || name == QLatin1String(result);
}

// The predicate decides where popping stops: "token/qr" goes, any name outside the four stays.
void TokenFlowRoutes::popToLedger(QWidget* context) {
    DepositFlowRoutes::popToLedger(context, &TokenFlowRoutes::isFlowRoute);
}
