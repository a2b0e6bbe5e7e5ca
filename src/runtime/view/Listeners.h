/*
 * Keeps callbacks in a map under rising ids, so that map order is the order of adding, and an id
 * returned by add() is what remove() takes.
 */
#pragma once

#include <functional>
#include <map>
#include <vector>

namespace jardin {

// Listeners added from code, called in the order they were added.
template <typename... Args>
class Listeners {
  public:
    using Listener = std::function<void(Args...)>;
    int add(Listener listener) {
        const int id = next_++;
        listeners_.emplace(id, std::move(listener));
        return id;
    }
    void remove(int id) { listeners_.erase(id); }
    void removeAll() { listeners_.clear(); }
    int count() const { return static_cast<int>(listeners_.size()); }
    void invoke(Args... args) const {
        // Calling from a copy lets a listener add or remove others; one removed during the round
        // is still called in it.
        std::vector<Listener> copy;
        for (auto& [id, listener] : listeners_)
            copy.push_back(listener);
        for (auto& listener : copy)
            listener(args...);
    }

  private:
    std::map<int, Listener> listeners_;
    int next_ = 1;
};

}  // namespace jardin
