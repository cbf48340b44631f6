#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The tickets page over seeded tickets, as the hub shows it: the list, the board and the
// table, the filter sheet over the list, and the phone page; light and dark, English and
// Myanmar.
bool saveTicketsPageShots(QWidget& window, MyApp& app,
                          const std::function<bool(QWidget&, const QString&)>& save);
