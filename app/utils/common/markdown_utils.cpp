#include "utils/common/markdown_utils.h"

#include <QRegularExpression>

namespace {

QString withoutLeadingWhiteSpace(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) {
        ++start;
    }
    return text.mid(start);
}

QString withoutTrailingWhiteSpace(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) {
        --end;
    }
    text.truncate(end);
    return text;
}

} // namespace

QString MarkdownUtils::stripEnclosingCodeFence(const QString& text) {
    static const QRegularExpression openingFence(QStringLiteral("^```[^\\n`]*\\r?\\n"));
    // Streamed summaries come through here on every chunk: most texts have no fence, so
    // answer those without copying or matching.
    qsizetype firstVisible = 0;
    while (firstVisible < text.size() && text[firstVisible].isSpace()) {
        ++firstVisible;
    }
    if (!QStringView(text).mid(firstVisible).startsWith(QLatin1String("```"))) {
        return text;
    }
    const QString t = withoutLeadingWhiteSpace(text);
    const QRegularExpressionMatch opening = openingFence.match(t);
    if (!opening.hasMatch()) {
        return text;
    }
    const QString rest = t.mid(opening.capturedEnd());
    const QString r = withoutTrailingWhiteSpace(rest);
    if (r.endsWith(QLatin1String("```"))) {
        return withoutTrailingWhiteSpace(r.left(r.size() - 3));
    }
    if (r.contains(QLatin1String("\n```"))) {
        return text; // a fenced block inside the text, not around it
    }
    return rest; // still streaming: the closing fence has not arrived
}

QString MarkdownUtils::decodeBackendEscapes(const QString& text) {
    QString decoded = text;
    decoded.replace(QLatin1String("%23"), QLatin1String("#"));
    decoded.replace(QLatin1String("%26"), QLatin1String("&"));
    return decoded;
}
