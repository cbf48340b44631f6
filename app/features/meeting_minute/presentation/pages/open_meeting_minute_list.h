#pragma once

#include <QVariant>

#include <QCoroFwd>

class ProviderContainer;
class QWidget;
struct MeetingMinute;

// Pushes the meeting-minute page of the calendar's selected day on the navigator of
// `context`. With a minute, its day is selected first (the list always shows the selected
// day) and the page preselects it. Resolves with the route's result once the page is popped;
// at once, with nothing, when `context` has no navigator.
QCoro::Task<QVariant> openMeetingMinuteList(QWidget* context, ProviderContainer& container);
QCoro::Task<QVariant> openMeetingMinuteList(QWidget* context, ProviderContainer& container,
                                            const MeetingMinute& minute);
