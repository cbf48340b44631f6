#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

// The flow's "Sorry!" dialog. Shown only while `page`'s route is the topmost one (a refusal
// under another route stays in the state); `message` goes through the server-error table.
// `onDismiss` runs once the dialog has closed, however it was closed.
QCoro::Task<void> showPaymentErrorDialog(QWidget* page, QString message,
                                         std::function<void()> onDismiss);
