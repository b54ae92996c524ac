#pragma once
// The game's one random generator: the C library's 48-bit linear congruential
// generator (the same sequence as srand48/lrand48 for a seed), reimplemented so
// tests can seed it, read its state and script its outputs. The engine itself
// never draws from it, so the game's draw order alone decides the sequence.

#include <cstdint>
#include <deque>
#include <optional>

namespace stage {

class GameRandom {
public:
    static constexpr long kOutputRange = 1L << 31;  // outputs are 0 .. 2^31 - 1

    static GameRandom& get();
    // Unseeded state (0, as the C library starts) and no script.
    static void reset();

    // srand48: the low 32 bits of the seed become the high bits of the state.
    void seed(long seedValue);
    // lrand48: the top 31 bits of the next state, or the next scripted output.
    long next();
    // next() / 2^31 in double, so always below 1; a scripted unit is returned as given.
    double nextUnit();

    // Scripted draws are served first, in the order queued, without moving the state.
    void pushScripted(long output);
    // Queued as the output floor(r · 2^31); nextUnit() returns r itself. Clamped to [0, 1).
    void pushScriptedUnit(double r);
    void clearScript() { script_.clear(); }
    std::size_t scriptedLeft() const { return script_.size(); }

    std::uint64_t state() const { return state_; }

private:
    struct Scripted {
        long output = 0;
        std::optional<double> unit;
    };
    Scripted draw();

    std::uint64_t state_ = 0;
    std::deque<Scripted> script_;
};

}  // namespace stage
