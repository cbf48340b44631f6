#pragma once

#include <QString>

class CommonTextField;
class QWidget;
class TextController;

// A one-line field kept in step with `text` both ways: typing sets the controller, and a
// controller set from code rewrites the field.
CommonTextField* ticketTemplateBoundField(TextController* text, const QString& hint,
                                          QWidget* parent);
