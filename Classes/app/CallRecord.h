#pragma once
// What a stand-in of a class not built yet was asked to do: per operation, how
// often and with which arguments last. Tests read it; the run itself never does.
// Kept per name rather than as a growing list, so the per-frame pushes of a long
// run cost a few compares and no memory.

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CallRecord {
public:
    static constexpr std::size_t kMaxArgs = 4;
    using Args = std::array<double, kMaxArgs>;

    // Counts a call of `name`; up to four numbers are kept as its last arguments.
    void add(std::string_view name, std::initializer_list<double> args = {});
    // 0 for an operation never called.
    long count(std::string_view name) const;
    // The arguments of the last call (zeros for an operation never called).
    Args last(std::string_view name) const;
    // The order in which the operations were first called.
    std::vector<std::string> names() const;
    void clear() { entries.clear(); }

private:
    struct Entry {
        std::string name;
        long count = 0;
        Args args{};
    };
    // entries.size() when the operation was never called.
    std::size_t indexOf(std::string_view name) const;

    std::vector<Entry> entries;
};
