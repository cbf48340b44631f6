#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The ticket review page of a request at the user's step (its cards, the comment panel and
// the footer), on a wide window and a narrow one, and the decision sheet of "Approve" with a
// purchase reason chosen, over a ticket held in memory; light and dark, English and Myanmar.
bool saveTicketReviewShots(QWidget& window, MyApp& app,
                           const std::function<bool(QWidget&, const QString&)>& save);
