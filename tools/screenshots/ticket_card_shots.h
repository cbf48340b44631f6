#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The ticket cards and sheet pieces on their own until the review page places them: section
// cards, meta chips, the template picker's header and list, the create-task and decision
// labels and the empty to-do state, then the persons and remark sheets over them; light and
// dark, English and Myanmar.
bool saveTicketCardShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         const std::function<bool(QWidget&, const QString&)>& save);
