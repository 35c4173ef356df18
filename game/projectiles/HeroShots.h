#pragma once

class Bullet;

// The shots of the five hero skins, as Hero::fire hands them out: skin 0 and 3
// fire plain bullets, 1 a ray, 2 a shock wave, 4 the Dasheng shot.
namespace heroshots {

// A skin's shot at an angle (0 right, 180 left), sized and mirrored; nullptr
// for an unknown skin.
Bullet* makeHeroShot(int skin, float angle);
// Hands makeHeroShot to the hero; the map panel calls it when a run starts.
void registerHeroShots();

}  // namespace heroshots
