#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The organization chart with a selection and its add menu open, the department form in each
// mode, the detail sheet and the empty state, light and dark, English and Myanmar, over a
// small tree the still backend serves. Leaves the pages closed and the session as it was.
bool saveOrganizationShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save);
