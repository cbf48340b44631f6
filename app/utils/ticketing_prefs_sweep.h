#pragma once

#include <QCoroTask>

#include <memory>

class SharedPrefUtils;

// Removes preferences of the retired ticketing screens (a ticketing sign-in and
// list filters) that nothing reads any more. Run once at start-up.
class TicketingPrefsSweep {
public:
    // Never fails: problems are logged and the sweep returns. Null means the
    // process-wide store.
    static QCoro::Task<void> removeResidue(std::shared_ptr<SharedPrefUtils> prefs = nullptr);
};
