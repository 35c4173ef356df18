#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// Told by the data singletons when something worth showing has changed. Every
// implementer is also an engine::Ref (a node), which is what the lists retain.
class QZDataChangeListener {
public:
    virtual ~QZDataChangeListener() = default;
    virtual void dataChangeHandler() = 0;
};

// The listener list both data singletons keep: registration order, one
// reference held per entry while registered.
class QZDataChangeListenerList {
public:
    // Calls the handler once, then appends the listener.
    void add(QZDataChangeListener* listener);
    // Removes the first occurrence; an unknown listener is ignored.
    void remove(QZDataChangeListener* listener);
    // Calls every handler in registration order.
    void notifyAll() const;
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        QZDataChangeListener* listener = nullptr;
        engine::RefPtr<engine::Ref> keeper;  // null for a listener that is not a Ref
    };
    std::vector<Entry> entries_;
};
