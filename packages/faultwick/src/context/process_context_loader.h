#pragma once

#include "model/typed_context.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace faultwick {

// The contexts the process knows of itself: the runtime (name "Qt" with the running Qt
// version) and the culture (the system locale's name and the abbreviation of the system time
// zone at the given time, such as "CET" or "UTC").
class ProcessContextLoader {
public:
    ProcessContextLoader() = delete;

    static RuntimeContext runtime();
    static CultureContext culture(const QDateTime& now, const QLocale& locale = QLocale::system(),
                                  const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace faultwick
