/*
 * Turns flexes and content needs into pixel widths: the free width is split by flex, then the
 * unused room of some columns is moved to those that fall short. The same proportional split
 * serves the first shares and the amounts taken from the givers.
 */
#include "common_widget/tables/column_shares.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Splits `total` in proportion to `weights`, rounded on running totals so that the parts
// add up to `total`.
QList<qint64> splitByWeights(qint64 total, const QList<qint64>& weights) {
    qint64 sum = 0;
    for (const qint64 weight : weights) {
        sum += std::max<qint64>(0, weight);
    }
    QList<qint64> parts(weights.size(), 0);
    if (sum <= 0) {
        return parts;
    }
    qint64 given = 0;
    qint64 usedEnd = 0;
    for (int i = 0; i < weights.size(); ++i) {
        given += std::max<qint64>(0, weights.at(i));
        // Rounding the running end, not each part, loses no pixels: 10 over weights 1, 1, 1 ends
        // at 3, 6 and 10, giving 3, 3 and 4.
        const qint64 end = total * given / sum;
        parts[i] = end - usedEnd;
        usedEnd = end;
    }
    return parts;
}

} // namespace

QList<int> shareColumnWidths(int free, const QList<int>& flexes, const QList<int>& needs) {
    const int count = int(flexes.size());
    QList<qint64> weights;
    weights.reserve(count);
    for (const int flex : flexes) {
        weights.append(flex);
    }
    const QList<qint64> shares = splitByWeights(std::max(0, free), weights);
    QList<qint64> spare(count, 0);
    QList<qint64> missing(count, 0);
    qint64 spareTotal = 0;
    qint64 missingTotal = 0;
    for (int i = 0; i < count; ++i) {
        // A column without an entry in `needs` counts as unknown and neither gives nor takes.
        const int need = i < needs.size() ? needs.at(i) : -1;
        if (need < 0) {
            continue;
        }
        if (need < shares.at(i)) {
            spare[i] = shares.at(i) - need;
            spareTotal += spare.at(i);
        } else {
            missing[i] = need - shares.at(i);
            missingTotal += missing.at(i);
        }
    }
    // Shares 50, 50, 50 with needs 20, 60, 90 leave 30 spare and shortfalls of 10 and 40, so 30
    // moves: the widths become 20, 60 and 70.
    const qint64 moved = std::min(spareTotal, missingTotal);
    const QList<qint64> given = splitByWeights(moved, spare);
    // The smallest shortfalls are made up first: as many columns as possible show whole.
    QList<int> order;
    for (int i = 0; i < count; ++i) {
        if (missing.at(i) > 0) {
            order.append(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&missing](int a, int b) { return missing.at(a) < missing.at(b); });
    QList<qint64> taken(count, 0);
    qint64 left = moved;
    for (const int i : order) {
        taken[i] = std::min(left, missing.at(i));
        left -= taken.at(i);
    }
    QList<int> widths;
    widths.reserve(count);
    for (int i = 0; i < count; ++i) {
        widths.append(int(shares.at(i) - given.at(i) + taken.at(i)));
    }
    return widths;
}
