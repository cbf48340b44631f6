#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The meeting minute detail panel: the three tabs of a seeded minute (cut and whole key
// notes, the user's own card menu, a translated transcript with its toggle, the player
// playing and failed, a template-shaped summary), both empty states, the drafts sheet with
// its badge and the summarize-all sheet in its three bodies, light and dark, English and
// Myanmar. Closes every page and sheet it opens.
bool saveMeetingMinuteDetailShots(QWidget& window, MyApp& app,
                                  const std::function<bool(QWidget&, const QString&)>& save);
