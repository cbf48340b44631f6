#pragma once

#include <QRectF>

class QPainter;
class QWidget;

// Where keyboard users see and put the focus: the ring the common controls draw while
// the focus came from the keyboard (Tab, Backtab, a shortcut; not a click), and the
// first field a step or sheet hands the focus to.
namespace keyboard_focus {

// Starts following how the focus moves (once per process; the controls call it when
// made).
void track();

// True while `widget` holds the focus and the focus last moved by keyboard.
bool ringShown(const QWidget* widget);

// Draws the theme's focus ring just inside `rect` (rounded by `radius`) of `widget`
// while ringShown(widget); nothing otherwise.
void paintRing(QPainter& painter, const QWidget* widget, const QRectF& rect, qreal radius);
// The same, when a widget shows the focus of another (`owner`): a painted item, a row.
void paintRingFor(QPainter& painter, const QWidget* owner, const QWidget* themed,
                  const QRectF& rect, qreal radius);
// The ring itself, whatever holds the focus: for a painted part (a list row, a disc) whose
// view keeps the keyboard's place itself. `themed` gives the theme.
void drawRing(QPainter& painter, const QWidget* themed, const QRectF& rect, qreal radius);

// Focuses the first enabled, shown, editable one-line field under `root`, else nothing;
// true when it did.
bool focusFirstField(QWidget* root);

// Moves `widget` and the widgets inside it, keeping their order, right after `anchor` and
// the widgets inside it in the window's Tab order: a part made later than what reads after
// it (a list built once its data came) still comes first to keyboard users.
void followInFocusChain(QWidget* anchor, QWidget* widget);

} // namespace keyboard_focus
