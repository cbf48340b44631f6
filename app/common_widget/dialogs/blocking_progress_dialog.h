#pragma once

class QWidget;
class Route;

// Pushes a centred spinner over the root navigator that neither a click outside nor Escape
// closes. Null when there is no navigator to show it on.
Route* showBlockingProgressDialog(QWidget* context);
// Takes the dialog away if it is still shown.
void closeBlockingProgressDialog(Route* route);
