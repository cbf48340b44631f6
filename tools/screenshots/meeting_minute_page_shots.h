#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The meeting-minute page of a day: the list beside the selected minute's detail, the
// load-more footer loading and failed, the empty day, a failed first load and no
// connection, light and dark, English and Myanmar; the list alone in a narrow window.
// Closes every page it opens and gives the window its size back.
bool saveMeetingMinutePageShots(QWidget& window, MyApp& app,
                                const std::function<bool(QWidget&, const QString&)>& save);
