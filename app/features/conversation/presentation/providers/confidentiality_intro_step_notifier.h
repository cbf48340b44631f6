#pragma once

#include "framework/state/notifier.h"

#include <QString>

class Ref;

// The page shown by the introduction carousel of the activation side sheet.
class ConfidentialityIntroStepNotifier : public Notifier<int> {
public:
    explicit ConfidentialityIntroStepNotifier(const QString&) {}
    void set(int step) { setState(step); }

protected:
    int build(Ref&) override { return 0; }
};
