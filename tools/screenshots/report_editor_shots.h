#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The report editor as a new report with text, a server draft with a range and attachments,
// an edit of a sent report, and the date-time picker open over it; light and dark, English
// and Myanmar. Leaves the editor closed.
bool saveReportEditorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           const std::function<bool(QWidget&, const QString&)>& save);
