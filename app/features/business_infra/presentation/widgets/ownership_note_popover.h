#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where the note opens: left = clamp(x, 12, W − 272), top = clamp(y + 14, 12, H − 140), with W × H
// the screen the context is shown on and the anchor in its coordinates.
QPoint ownershipNotePopoverPosition(QPoint anchor, QSize screen);

// "Ownership note" with the note as typed, or "No note yet." when it is blank, 260 wide at
// the anchor (global coordinates) on the context's overlay. Only a tap outside closes it, and
// that tap reaches nothing else. Returns the overlay entry (null without an overlay).
QWidget* showOwnershipNotePopover(QWidget* context, QPoint globalAnchor, const QString& note);
