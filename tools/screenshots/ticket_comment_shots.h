#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The comment sheet of a ticket (a collapsed card, an opened one with the composer under a
// reply, a deleted comment with its file, markup shown as typed) and the edit history sheet of
// one comment, over a thread held in memory; light and dark, English and Myanmar.
bool saveTicketCommentShots(QWidget& window, MyApp& app,
                            const std::function<bool(QWidget&, const QString&)>& save);
