#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The "Chat & Report" page at 1280 × 800, 1920 × 1080 and 420 px wide, and the mobile search
// page with hits, light and dark, English and Myanmar. Leaves the window at its size.
bool saveChatReportShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         const std::function<bool(QWidget&, const QString&)>& save);
