#pragma once
// What the run scene loads step by step, and what it unloads when it is left.

enum class RunAssetKind {
    SpriteSheet,  // a sheet list into the sprite-frame cache
    Texture,      // a picture into the texture cache
};

struct RunLoadStep {
    int step;
    RunAssetKind kind;
    const char* file;
};

// One asset group per step, five frames apart, so the cover's boy keeps running.
constexpr RunLoadStep runLoadSteps[] = {
    {10, RunAssetKind::SpriteSheet, "bg.plist"},
    {15, RunAssetKind::SpriteSheet, "count/count.plist"},
    {15, RunAssetKind::SpriteSheet, "count/count1.plist"},
    {20, RunAssetKind::SpriteSheet, "goldArea.plist"},
    {25, RunAssetKind::SpriteSheet, "game/game.plist"},
    {30, RunAssetKind::Texture, "game/eff_bj_0.png"},
    {35, RunAssetKind::SpriteSheet, "game/words.plist"},
};

// The hero's three skeletal animations and the first sheet of each, with the
// hero index + 1 in place of %d.
struct HeroAnimationFiles {
    const char* exportFile;
    const char* firstSheet;
};

constexpr HeroAnimationFiles heroAnimationFiles[] = {
    {"armature/boy%d.ExportJson", "armature/boy%d0.plist"},
    {"armature/boy%d_bs.ExportJson", "armature/boy%d_bs0.plist"},
    {"armature/bsing%d.ExportJson", "armature/bsing%d0.plist"},
};

// The run's own sheets; the result screen's, the game sheet and the texture stay.
constexpr const char* runSheetsUnloadedAtExit[] = {"bg.plist", "goldArea.plist", "game/words.plist"};
