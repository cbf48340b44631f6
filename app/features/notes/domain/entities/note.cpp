/*
 * Builds a note's short text from its id and title alone.
 */
#include "features/notes/domain/entities/note.h"

QString Note::toString() const {
    return QStringLiteral("Note(id: ") + id + QStringLiteral(", title: ") + title +
           QLatin1Char(')');
}
