#include "game/data/QZDataChangeListener.h"

#include <algorithm>

void QZDataChangeListenerList::add(QZDataChangeListener* listener) {
    if (!listener) return;
    // Hold the reference before calling out, so the handler cannot free it.
    Entry entry{listener, engine::RefPtr<engine::Ref>(dynamic_cast<engine::Ref*>(listener))};
    listener->dataChangeHandler();
    entries_.push_back(std::move(entry));
}

void QZDataChangeListenerList::remove(QZDataChangeListener* listener) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.listener == listener; });
    if (it == entries_.end()) return;
    Entry gone = std::move(*it);  // released after the list is consistent again
    entries_.erase(it);
}

void QZDataChangeListenerList::notifyAll() const {
    // A snapshot keeps the walk safe even if a handler changes the list anyway.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.listener->dataChangeHandler();
}
