#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The client invitation page on its three tabs, and an accepted client's template access on a
// wide window (light and dark, English and Myanmar) and on a narrow one (the list and the
// preview in its place), over invitations and templates the still backend serves.
bool saveClientInvitationShots(QWidget& window, MyApp& app, ProviderContainer& container,
                               StillBackend& backend,
                               const std::function<bool(QWidget&, const QString&)>& save);
