/*
 * Draws doubles, bounded integers and shuffles from one engine, so each call moves the shared
 * sequence on and the order of calls decides the results.
 */
#include "common_widget/sign_in_background/auth_bg_random.h"

double AuthBgRandom::nextDouble() {
    return static_cast<double>(engine_()) / 4294967296.0;
}

std::uint32_t AuthBgRandom::nextInt(std::uint32_t bound) {
    if (bound <= 1) {
        return 0;
    }
    // Reject the top values that would make some results more likely.
    const std::uint64_t range = std::uint64_t{1} << 32;
    // For bound 10 the limit is 4294967290, so the six highest raw values are drawn again.
    const std::uint64_t limit = range - range % bound;
    std::uint64_t value = engine_();
    while (value >= limit) {
        value = engine_();
    }
    return static_cast<std::uint32_t>(value % bound);
}

void AuthBgRandom::shuffle(QStringList& items) {
    for (qsizetype i = items.size() - 1; i > 0; --i) {
        const auto j = static_cast<qsizetype>(nextInt(static_cast<std::uint32_t>(i + 1)));
        items.swapItemsAt(i, j);
    }
}
