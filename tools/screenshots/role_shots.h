#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The still backend's answers for the role pages: the first company's roles, an empty list
// for the second, the permission catalogue and one role to edit.
void serveRoleData(StillBackend& backend);

// The role list (table, empty state, a first list that could not be read) and the role form
// in create and edit mode, light and dark, English and Myanmar. Leaves the pages closed.
bool saveRoleShots(QWidget& window, MyApp& app, ProviderContainer& container, StillBackend& backend,
                   const std::function<bool(QWidget&, const QString&)>& save);
