/*
 * Derives a department's initials from its name: "human resources" gives "HR", "sales" gives "S".
 */
#include "features/organization_chart/domain/entities/department.h"

#include <QRegularExpression>

QString Department::initials() const {
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        return (words[0].left(1) + words[1].left(1)).toUpper();
    }
    return trimmed.left(1).toUpper();
}
