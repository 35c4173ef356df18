#pragma once

// Told by the store's row when its selected item changes. Implementers are
// engine::Ref nodes; the row holds a reference to each while registered.
class StoreItemViewListener {
public:
    virtual ~StoreItemViewListener() = default;
    virtual void onSelectedItemChanged() = 0;
};
