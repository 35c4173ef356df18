#pragma once

// The game's one teardown: every singleton that holds state, released in an
// order that lets go of the users before what they use (the running scene and
// the play scene first, the player's data after the play, the caches last).
// The app calls it at shutdown; tests, the bench and the autopilot call it
// between worlds, so that each starts as a fresh process would. The process
// settings (asset root, writable folder, settings store, language) are the
// caller's and stay; what the store was given to save is on disk on return.
void releaseGameSingletons();

// Its first part, what one play scene holds: the running scene, the play scene
// and its blurred backdrop, the map being played. The player's data and the
// caches stay, as between two runs of a session.
void releasePlaySingletons();
