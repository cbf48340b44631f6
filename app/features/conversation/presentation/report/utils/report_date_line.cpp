#include "features/conversation/presentation/report/utils/report_date_line.h"

#include <QLocale>

QString ReportMoment::label() const {
    const QString day = QLocale().toString(date, QLocale::ShortFormat);
    return time ? day + QStringLiteral(", ") + time->toString(QStringLiteral("HH:mm")) : day;
}

ReportSplitSource ReportDateLine::splitSource(const std::optional<QString>& text) {
    return ReportSplitSource{std::nullopt, text, std::nullopt};
}
