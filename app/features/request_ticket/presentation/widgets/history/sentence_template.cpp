/*
 * Turns a localized template into an ordered list of text and placeholder pieces, which a caller
 * can style one by one or join again with fill(). A table text goes through fromTable() first,
 * because split() recognises a placeholder by its NUL marks and not by braces.
 */
#include "features/request_ticket/presentation/widgets/history/sentence_template.h"

namespace sentence_template {

namespace {

QString nulMarked(const QString& name) {
    return QChar(u'\0') + name + QChar(u'\0');
}

} // namespace

QString fromTable(const QString& tableText, const QStringList& names) {
    QString result = tableText;
    for (const QString& name : names) {
        // Replaces every occurrence of the name; braces around a name not in the list are left as
        // they are.
        result.replace(QLatin1Char('{') + name + QLatin1Char('}'), nulMarked(name));
    }
    return result;
}

QList<Piece> split(const QString& nulTemplate, const QStringList& names) {
    QList<Piece> pieces;
    qsizetype from = 0;
    qsizetype cursor = 0;
    // `from` is where the text not yet emitted begins. "A {from} B", once marked, gives "A ", the
    // placeholder from, and " B"; two placeholders side by side give no empty piece between them.
    const auto flushText = [&](qsizetype end) {
        if (end > from) {
            pieces.append({nulTemplate.mid(from, end - from), QString()});
        }
    };
    while ((cursor = nulTemplate.indexOf(QChar(u'\0'), cursor)) >= 0) {
        bool matched = false;
        for (const QString& name : names) {
            const QString marked = nulMarked(name);
            if (QStringView(nulTemplate).mid(cursor).startsWith(marked)) {
                flushText(cursor);
                pieces.append({QString(), name});
                cursor += marked.size();
                from = cursor;
                matched = true;
                break;
            }
        }
        if (!matched) {
            // A NUL that starts no known name stays part of the text. Stepping past it is what
            // lets the search go on and end.
            ++cursor;
        }
    }
    flushText(nulTemplate.size());
    return pieces;
}

QString fill(const QList<Piece>& pieces, const QStringList& names, const QStringList& values) {
    QString result;
    for (const Piece& piece : pieces) {
        if (piece.placeholder.isEmpty()) {
            result += piece.text;
            continue;
        }
        const qsizetype index = names.indexOf(piece.placeholder);
        // A placeholder with no matching name or value adds nothing to the result.
        if (index >= 0 && index < values.size()) {
            result += values.at(index);
        }
    }
    return result;
}

} // namespace sentence_template
