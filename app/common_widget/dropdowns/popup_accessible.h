#pragma once

class QWidget;

// How the pop-ups and their triggers read to screen readers: a CommonPopupMenu window is a
// pop-up menu listed under the application while it shows (Qt leaves pop-up windows out of
// the tree), a menu anchored in the overlay is a pop-up menu too, the select dropdown's
// painted options are menu items with their checked state, the emoji grid is a table of
// emoji cells, a hover card's keyboard target is a menu button, and the triggers are combo
// boxes or menu buttons that say whether their menu is open.
namespace popup_accessible {

// Registers the descriptions (after the app's control descriptions, so these win for the
// classes both describe); each pop-up control calls it when made. Process-wide; repeated
// calls do nothing. The application's list of pop-up windows is registered at start-up.
void install();

// Tells screen readers that the highlighted item of a painted list under `host` moved to
// `child` (the host's accessible child index).
void notifyFocus(QWidget* host, int child);

} // namespace popup_accessible
