#pragma once

#include "model/report_event.h"

#include <QString>
#include <QStringList>

namespace faultwick {

// The group key of an event: events that share it are repeats of one problem. Pure functions.
class EventGrouping {
public:
    EventGrouping() = delete;

    // 16 lower-case hex digits: FNV-1a 64 over the signature lines joined by "\n". The
    // signature is the event's fingerprint, with an entry "{{ default }}" standing for the
    // default signature; without a (non-empty) fingerprint, the default signature.
    static QString computeGroupKey(const ReportEvent& event);

    // "message:<text>" and "level:<name>" for an event without exceptions; otherwise per
    // exception "type:", "value:" and one line per frame.
    static QStringList defaultSignature(const ReportEvent& event);
    // "frame:<abs path or module>:<function>:<line>"; column, file name and in-app flag are
    // left out so they do not split a group.
    static QString frameSignature(const ReportStackFrame& frame);
    // FNV-1a 64 over the UTF-16 code units (each unit one step, not split into bytes).
    static QString fnv1a64(const QString& text);
};

} // namespace faultwick
