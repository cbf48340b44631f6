#pragma once

#include <QString>

#include <functional>

class MyApp;
class Navigator;
class ReportDetailPage;
class ProviderContainer;
class QWidget;
class StillBackend;

// The still backend's answers for the report page (pending drafts, a comment thread, an edit
// log) and its cached reports over several days.
void serveReportPageData(StillBackend& backend);

// Pushes the report page over its cached reports and waits for its rows (the report editor
// is shot over it); none when it shows none.
ReportDetailPage* openReportShotPage(ProviderContainer& container, Navigator& navigator);

// The report page with reports over several days, its comment sheet, its pending drafts and
// a report's edit history; light and dark, English and Myanmar. Leaves the page closed.
bool saveReportPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         const std::function<bool(QWidget&, const QString&)>& save);
