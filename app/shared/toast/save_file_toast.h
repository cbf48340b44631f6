#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class QWidget;

// Saves `bytes` as SaveFileUtil does and shows the outcome as a toast while `context` still
// exists; the saved path, or empty on failure. The toast lives here so the file utilities
// stay below the toasts.
QCoro::Task<QString> saveFileWithToast(QWidget* context, QByteArray bytes, QString extension,
                                       QString name);
