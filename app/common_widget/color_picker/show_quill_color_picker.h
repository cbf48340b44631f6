#pragma once

#include <QCoroFwd>

class QWidget;
class RichTextController;

// Lets the user choose the text colour (or, with `isBackground`, the highlight
// colour) of the controller's selection, or remove it. Starts from the
// selection's colour (the default when it has none or it cannot be read) and
// completes once the picker is closed and its answer applied: "#AARRGGBB", or
// the attribute removed by "Clear". Closing it otherwise changes nothing, and
// an answer that arrives after the editor or its screen is gone is dropped.
QCoro::Task<void> showQuillColorPicker(QWidget* context, RichTextController* controller,
                                       bool isBackground);
