#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The record flow (both steps of the record sheet, the summary sheet waiting, failed and with
// a result), the three edit sheets (the summary also in preview) and the placeholder waveform,
// light and dark, English and Myanmar. Closes every sheet it opens.
bool saveMeetingMinuteRecordShots(QWidget& window, MyApp& app,
                                  const std::function<bool(QWidget&, const QString&)>& save);
