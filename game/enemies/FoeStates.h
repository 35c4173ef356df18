#pragma once

// The words enemies and bosses share: where one is in its life, what touching
// the hero came to, and how it died. Both bases bring them in with `using enum`,
// so BaseNpc::kStateDead and BaseBoss::kStateDead are the same value.
namespace foe {

enum State : int {
    kStateActive = 0,
    kStateHidden = 1,  // a boss between its appearances
    kStateDying = 2,
    kStateDead = 3,
};

// Answers of checkCollisionHero.
enum Contact : int {
    kContactTrodden = 0,
    kContactHurt = 1,
    kContactNone = 2,
};

enum Death : int {
    kDieShot = 1,
    kDieTrodden = 2,
    kDieCrashed = 3,  // knocked off the block the hero bumped from below
};

}  // namespace foe
