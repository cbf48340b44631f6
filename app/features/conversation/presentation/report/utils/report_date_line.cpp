#include "features/conversation/presentation/report/utils/report_date_line.h"

ReportSplitSource ReportDateLine::splitSource(const std::optional<QString>& text) {
    return ReportSplitSource{std::nullopt, text, std::nullopt};
}
