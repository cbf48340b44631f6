#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The token wallet (light and dark, English and Myanmar): the purchase token page with its
// balance and ledger, the checkout with an amount and a wallet chosen, the payment code
// counting and expired, the waiting page and both results. Leaves the pages closed.
bool saveTokenWalletShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          const std::function<bool(QWidget&, const QString&)>& save);
