#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/DrawNode.h"
#include "game/enemies/BaseNpc.h"

// Hangs from a white thread drawn up to its hanging point at the origin.
class HangNpc : public virtual BaseNpc {
public:
    void launchNpc() override;
    void onSchedule(float dt) override;
    void die(int kind) override;
    virtual void launchHangNpc();
    virtual void scheduleHang();

    engine::DrawNode* getThread() const { return thread_.get(); }

protected:
    engine::RefPtr<engine::DrawNode> thread_;
};
