#pragma once

#include <QString>

#include <functional>

class ProviderContainer;
class QWidget;
class Route;

// The routes of the top-up flow over the deposit page: checkout, waiting, result.
class DepositFlowRoutes {
public:
    static constexpr char checkout[] = "deposit/checkout";
    static constexpr char waiting[] = "deposit/waiting";
    static constexpr char result[] = "deposit/result";

    // Pushes `page` on `context`'s navigator under `name`.
    static void push(QWidget* context, QWidget* page, const QString& name);
    // Replaces the route of `context` by `page` under `name` ("deposit/result" unless given).
    static void pushReplacement(QWidget* context, QWidget* page, const QString& name = {});
    static bool isFlowRoute(const Route* route);
    // Pops flow routes until the top one is not, which is the deposit page. Another flow
    // (the token wallet's) passes its own test of what is a flow route.
    static void popToLedger(QWidget* context, const std::function<bool(const Route*)>& isFlow = {});
    // The flow's way in: the checkout page, pushed over `context`.
    static void openCheckout(QWidget* context, ProviderContainer& container);
};
