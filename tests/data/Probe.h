#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/QZDataChangeListener.h"

// A listener that records each call into a shared log under its name.
class Probe : public engine::Ref, public QZDataChangeListener {
public:
    Probe(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void dataChangeHandler() override {
        ++calls;
        if (log_) log_->push_back(name_);
    }
    int calls = 0;

private:
    std::string name_;
    std::vector<std::string>* log_;
};
