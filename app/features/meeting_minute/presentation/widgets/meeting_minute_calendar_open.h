#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"

#include <optional>

class ProviderContainer;
class QWidget;

// What every calendar view does with a tapped minute (or "View Detail", without one): opens
// the meeting-minute page on its day with it selected.
void openCalendarMinute(QWidget* from, ProviderContainer& container,
                        const std::optional<MeetingMinute>& minute);
