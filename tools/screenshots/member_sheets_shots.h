#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The members sheet (grouped members, pending invitations, banned members), group info of a
// normal and of a confidential group, the rename sheet and the four confidentiality pages,
// light and dark, English and Myanmar, over the still backend's sample group. Leaves the
// sheets closed.
bool saveMemberSheetShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save);
