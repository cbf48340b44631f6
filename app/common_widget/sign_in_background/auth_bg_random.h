#pragma once

#include <QStringList>

#include <cstdint>
#include <random>

// The seeded generator of the sign-in background's layout. Only the raw
// Mersenne Twister output is used (its sequence is fixed by the standard);
// the mapping to ranges is our own, so a seed gives the same picture with any
// standard library.
class AuthBgRandom {
public:
    explicit AuthBgRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    double nextDouble();
    // Uniform in [0, bound) for bound ≥ 1, without modulo bias.
    std::uint32_t nextInt(std::uint32_t bound);
    // Fisher–Yates, from the last item down.
    void shuffle(QStringList& items);

private:
    std::mt19937 engine_;
};
