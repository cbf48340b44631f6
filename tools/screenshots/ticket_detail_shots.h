#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The ticket review and form pieces on their own until the review page and the task detail
// page place them: the detail sections with the approval steps, attachments and history lists,
// then the form pieces (field block, attachment field, default-layout header) and the comment
// pieces; light and dark, English and Myanmar.
bool saveTicketDetailShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           const std::function<bool(QWidget&, const QString&)>& save);
