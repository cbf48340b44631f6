#pragma once

#include <QVariant>

class QWidget;

// The side sheets of the record flow and the edit sheets: 40 % of the window's width but
// at least 460 px.
double meetingMinuteSheetWidth(const QWidget* context);

// Closes the route that holds `sheet` (not whatever lies on top), completing it with
// `result`. False when the sheet is on no route any more.
bool closeMeetingMinuteSheet(QWidget* sheet, const QVariant& result = {});
