#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The member administration page (table with actions, a search set), the create-bot sheet,
// the API key dialog, the bot assignment sheet and the edit-profile sheet, light and dark,
// English and Myanmar. Leaves the pages closed.
bool saveMemberAdminShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save);
