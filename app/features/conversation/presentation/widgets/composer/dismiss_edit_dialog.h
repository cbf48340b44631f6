#pragma once

#include <QCoroFwd>

class QWidget;
struct CommonConfirmDialogOptions;

enum class DismissEditChoice { save, dismiss, cancel };

// The question's texts, illustration and buttons ("Dismiss" outlined in red, "Save" filled)
// in the language in effect at `context`.
CommonConfirmDialogOptions dismissEditDialogOptions(const QWidget* context);

// Asks whether unsaved edits of a message are saved or dropped. Closing the dialog
// without an answer (close cross, Escape, a tap outside) gives cancel.
QCoro::Task<DismissEditChoice> showDismissEditDialog(QWidget* context);
