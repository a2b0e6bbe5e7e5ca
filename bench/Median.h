#pragma once

#include <algorithm>
#include <vector>

// The middle value of a set of measurements (the upper middle for an even count).
template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
