#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The invitation stepper (company steps 1 and 2, the external step 3), the conversation role
// picker and the add-member tab, light and dark, English and Myanmar, over the still backend's
// members and chat roles. Leaves the pages closed.
bool saveMemberInviteShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save);
