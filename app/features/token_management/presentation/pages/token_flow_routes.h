#pragma once

#include <QString>

class QWidget;
class Route;

// The routes of the token top-up over the purchase token page: checkout, QR, waiting, result.
// The navigation itself is the deposit flow's; only the names differ.
class TokenFlowRoutes {
public:
    static constexpr char checkout[] = "token/checkout";
    static constexpr char qr[] = "token/qr";
    static constexpr char waiting[] = "token/waiting";
    static constexpr char result[] = "token/result";

    static void push(QWidget* context, QWidget* page, const QString& name);
    // Replaces the route of `context` by `page` under "token/result".
    static void pushReplacement(QWidget* context, QWidget* page);
    static bool isFlowRoute(const Route* route);
    // Pops flow routes until the top one is not: the page that started the flow.
    static void popToLedger(QWidget* context);
};
