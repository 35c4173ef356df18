/*
 * Declares the function that SceneArt.h defines, and names no asset.
 */
#pragma once
void showScene();
