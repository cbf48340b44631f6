#pragma once

#include "common_widget/common_button.h"

#include <QCoro/QCoroTask>

// Gives `button` an asynchronous action: the button stays busy until the task
// ends; a failure ends the busy look and goes to the button's error sink.
void setOnPressedTask(CommonButton& button, std::function<QCoro::Task<void>()> action);
