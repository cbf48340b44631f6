/*
 * Builds the one Myanmar record on first use and hands out a shared reference.
 */
#include "features/auth/domain/dial_country.h"

const DialCountry& DialCountry::myanmar() {
    static const DialCountry country{QStringLiteral("MM"), QStringLiteral("+95"),
                                     QStringLiteral("assets/svgs/flag_myanmar_circle.svg"), 7, 10};
    return country;
}
