#pragma once

#include "common_widget/common_button.h"

#include <QCoro/QCoroTask>

// Gives `button` an asynchronous action: the button stays busy until the task
// ends; a failure ends the busy look and goes to the button's error sink.
void setOnPressedTask(CommonButton& button, std::function<QCoro::Task<void>()> action);

// Binds a form's submit button to its state: the busy look while `running`, the action
// only while `ready` and nothing runs, and busy from a press until the action's task ends.
// `ready` is false once the form is done (saved and closing), so neither the second press
// of a double click nor a press queued behind the answer starts a second save.
void bindSubmitButton(CommonButton& button, bool ready, bool running,
                      std::function<QCoro::Task<void>()> action);
