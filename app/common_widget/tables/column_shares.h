#pragma once

#include <QList>

// Widths of columns that share `free` pixels by their flex. Shares follow the flex as long
// as every column's content fits in its share; when some content does not, its column takes
// room from the columns whose content leaves part of their share unused, as far as that room
// goes (a column never gives below what its content needs; the smallest shortfalls are made
// up first, so that as many columns as possible show whole). `needs` holds what each column's
// content needs; a negative need is unknown and that column keeps its share. The widths add
// up to `free`.
QList<int> shareColumnWidths(int free, const QList<int>& flexes, const QList<int>& needs);
