#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The transfer screens of a scripted call: the recipient picker, the options sheet, the
// consultation, the blind confirmation, the merged call and the finished transfer, light and
// dark, English and Myanmar.
bool saveTransferShots(QWidget& window, MyApp& app,
                       const std::function<bool(QWidget&, const QString&)>& save);
