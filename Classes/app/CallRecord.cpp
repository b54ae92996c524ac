/*
 * Keeps one entry per operation name, in order of first call, and finds it by linear search. When
 * the search returns the size, add appends an entry while count and last answer with zeros.
 */
#include "app/CallRecord.h"

#include <algorithm>

void CallRecord::add(std::string_view name, std::initializer_list<double> args) {
    std::size_t index = indexOf(name);
    // The new entry lands exactly at index, so the access below is valid either way.
    if (index == entries.size()) entries.push_back({std::string(name), 0, {}});
    Entry& entry = entries[index];
    ++entry.count;
    // Clears leftovers of a longer call: (1, 2) followed by (5) must read 5, 0, 0, 0.
    entry.args.fill(0);
    std::copy_n(args.begin(), std::min(args.size(), kMaxArgs), entry.args.begin());
}

long CallRecord::count(std::string_view name) const {
    std::size_t index = indexOf(name);
    return index == entries.size() ? 0 : entries[index].count;
}

CallRecord::Args CallRecord::last(std::string_view name) const {
    std::size_t index = indexOf(name);
    return index == entries.size() ? Args{} : entries[index].args;
}

std::vector<std::string> CallRecord::names() const {
    std::vector<std::string> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries)
        result.push_back(entry.name);
    return result;
}

std::size_t CallRecord::indexOf(std::string_view name) const {
    std::size_t index = 0;
    while (index < entries.size() && entries[index].name != name)
        ++index;
    return index;
}
