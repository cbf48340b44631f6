#pragma once

#include <QString>

#include <functional>

class AsyncValueWidget;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class QWidget;

// A balance card's text column: the title, the amount's view (kept on screen through refreshes
// and reloads; a retry calls `onRetry`) and the current company's name after the building
// glyph. `names` starts the controls' object names ("deposit" gives "depositBalanceTitle").
QVBoxLayout* paymentBalanceColumn(QWidget* card, const QString& names, QLabel* title,
                                  AsyncValueWidget* amount, QLabel* company,
                                  std::function<void()> onRetry);

// The current company's name for the card, or "-" without one.
QString paymentBalanceCompanyName(ProviderContainer& container);
