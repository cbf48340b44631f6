#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Localized sentences whose parts stand in a different order per language: one template per
// sentence with its placeholders, each written as the placeholder's name between two NUL
// characters (U+0000), cut into pieces in the template's order.
namespace sentence_template {

struct Piece {
    QString text;
    // Empty for a piece of plain text.
    QString placeholder;
    bool operator==(const Piece&) const = default;
};

// The text tables hold C strings, which cannot carry U+0000, so they write a placeholder as
// "{name}"; this gives the template with each "{name}" of `names` in its NUL form.
QString fromTable(const QString& tableText, const QStringList& names);

// The template cut at every NUL-delimited occurrence of one of `names`; empty text pieces are
// dropped.
QList<Piece> split(const QString& nulTemplate, const QStringList& names);

// The pieces joined with each placeholder replaced by its value (names and values pair up).
QString fill(const QList<Piece>& pieces, const QStringList& names, const QStringList& values);

} // namespace sentence_template
