/*
 * Shortens a report's first line to a title by walking its grapheme boundaries.
 */
#include "features/conversation/presentation/report/pages/report_share_title.h"

#include <QTextBoundaryFinder>

QString reportShareTitle(const QString& readableText) {
    constexpr int kReportShareTitleClusters = 80;
    const qsizetype lineEnd = readableText.indexOf(QLatin1Char('\n'));
    const QString firstLine = lineEnd < 0 ? readableText : readableText.left(lineEnd);
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, firstLine);
    int count = 0;
    qsizetype cut = -1;
    while (clusters.toNextBoundary() >= 0) {
        ++count;
        // The cut is noted at cluster 80 but used when an 81st follows, so a line of exactly 80
        // comes back whole, without dots.
        if (count == kReportShareTitleClusters) {
            cut = clusters.position();
        } else if (count > kReportShareTitleClusters) {
            return firstLine.left(cut) + QStringLiteral("...");
        }
    }
    return firstLine;
}
