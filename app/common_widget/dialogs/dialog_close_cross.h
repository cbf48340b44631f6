#pragma once

class CommonInkWell;
class QWidget;

// The close cross in the top corner of the common dialogs ("Close" for
// assistive technology; the caller sets the name per language).
CommonInkWell* makeDialogCloseCross(QWidget* parent);
