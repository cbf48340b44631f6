#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The ticket attachment field as its hosts show it until the ticket form and the ticket
// review page place it: the dropzone over the upload queue's files, one still uploading, one
// failed with retry and remove, one uploaded; light and dark, English and Myanmar.
bool saveTicketIntakeShots(QWidget& window, MyApp& app,
                           const std::function<bool(QWidget&, const QString&)>& save);
