#pragma once

#include <QString>

// A step of a call's recording; on the wire the last word of its path.
enum class CallRecordAction { start, pause, resume, stop };

inline QString callRecordActionWord(CallRecordAction action) {
    switch (action) {
    case CallRecordAction::start:
        return QStringLiteral("start");
    case CallRecordAction::pause:
        return QStringLiteral("pause");
    case CallRecordAction::resume:
        return QStringLiteral("resume");
    case CallRecordAction::stop:
        break;
    }
    return QStringLiteral("stop");
}
