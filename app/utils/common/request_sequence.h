#pragma once

// Drops answers of superseded requests: take a number before an asynchronous
// request and apply its result only while the number is still the latest, so a
// slow answer never overwrites a newer one.
class RequestSequence {
public:
    // Adds 1 to the counter and returns the new value.
    int start() { return ++counter_; }
    bool isLatest(int number) const { return number == counter_; }
    // The latest number, without starting a request: for work that a newer start drops
    // but that does not itself overtake the one running.
    int current() const { return counter_; }

private:
    int counter_ = 0;
};
