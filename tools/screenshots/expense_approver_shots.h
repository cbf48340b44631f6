#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The expenses approver page, the card form, the confirm-update sheet and a card's edit
// history, light and dark, English and Myanmar, over cards the still backend serves.
bool saveExpenseApproverShots(QWidget& window, MyApp& app, ProviderContainer& container,
                              StillBackend& backend,
                              const std::function<bool(QWidget&, const QString&)>& save);
