#pragma once
// A header, so that the test glob does not compile it.
#include "ui/Scene.h"

// Pictures: "imgs/commented.png" lies in a comment and is never asked for.
/* nor "imgs/block_comment.png" */
namespace {
const char* const kSheets[] = {"res/ui.plist", "res/map_res_0.plist", "res/map_monster_0.plist"};
const int kBig = 1'000'000;
const char kQuote = '"';
}  // namespace

void showScene() {
    load("imgs/bg.png");
    button("btn_ok.png", kQuote, kBig);
    armature("animations/hero_x/hero_x.ExportJson");
    frame(name + "_0.png");
    frame(format("%s_head.png", name));
}
