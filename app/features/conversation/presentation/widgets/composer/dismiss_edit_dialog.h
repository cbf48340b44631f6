#pragma once

#include <QCoroFwd>

class QWidget;

enum class DismissEditChoice { save, dismiss, cancel };

// Asks whether unsaved edits of a message are saved or dropped. Closing the dialog
// without an answer (close cross, Escape, a tap outside) gives cancel.
QCoro::Task<DismissEditChoice> showDismissEditDialog(QWidget* context);
