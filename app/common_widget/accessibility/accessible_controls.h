#pragma once

#include <QString>

class QWidget;

// Screen readers (and the end-to-end scenarios) find controls by role and name. Qt's own
// widgets describe themselves; the app's custom-painted controls are described here: each
// tappable control is a button (or menu item, tab, combo box) named by its accessible name,
// else the text it shows, else its tooltip, with a "Press" action that taps it as a click
// would.
namespace accessible_controls {

// Registers the descriptions (and those of Qt's list views and tab bars, see
// item_view_accessible.h) with Qt's accessibility. Process-wide; repeated calls do
// nothing. Qt keeps the first description made for a widget: call it before any exists.
void install();

// What a control is called when nothing names it: the visible label texts under `widget`,
// in order, joined by spaces.
QString shownText(const QWidget* widget);

// The name a bare icon button has when its caller gave none ("Close" for a cross, "Back"
// for a left chevron, ...), in the language of `context`; empty for other icons.
QString iconName(const QString& iconPath, const QWidget* context);

// True when nobody can see `widget`: hidden (itself or a page above it), faded to nothing
// or moved out of its window. Screen readers must not read it as showing.
bool hiddenFromView(const QWidget* widget);

} // namespace accessible_controls
