#pragma once
// Where the story's seven boards and their pictures stand. Board points are
// design points from the top-left corner; element points are points in a
// board background's space from its top-left corner. An element that moves goes
// to the point of the next id; an element's id is also its tag.

#include "stage/base/Geometry.h"

constexpr int kStoryBoardCount = 7;
// Boards 0 to 3 live in the first board layer, 4 to 6 in the second.
constexpr int kStoryBoardsInFirstLayer = 4;

struct StoryBoardPlace {
    int layerTag;
    int zOrder;
    stage::Vec2 start;  // outside the screen, where the board waits for its turn
    stage::Vec2 end;
};

constexpr StoryBoardPlace kStoryBoardTable[kStoryBoardCount] = {
    {10, 10, {-230, 136}, {220, 136}},  // board 0
    {10, 9, {642, -129}, {598, 123}},   // board 1
    {10, 8, {-199, 386}, {200, 365}},   // board 2
    {10, 7, {984, 584}, {579, 356}},    // board 3
    {11, 11, {-160, 142}, {159, 142}},  // board 4
    {11, 10, {581, -151}, {535, 142}},  // board 5
    {11, 12, {-400, 381}, {399, 381}},  // board 6
};

constexpr int kStoryElementCount = 34;

constexpr stage::Vec2 kStoryElementPoints[kStoryElementCount] = {
    {197, 128},   // 0  board 0 earth
    {527, 109},   // 1  board 1 boss
    {307, 109},   //    its target
    {186, 316},   // 3  board 2 hand
    {182, 157},   //    its target
    {180, 122},   // 5  board 2 hand particles
    {112, 174},   // 6  board 3 earth
    {367, 59},    // 7  board 3 boss
    {354, 66},    // 8  board 3 particles
    {354, 66},    // 9  board 3 particles
    {145, 138},   // 10 board 4 earth
    {266, -84},   // 11 board 5 human
    {266, 123},   //    its target
    {63, -49},    // 13 board 5 monster 4
    {138, 67},    //    its target
    {566, -25},   // 15 board 5 monster 3
    {445, 83},    //    its target
    {-68, 448},   // 17 board 5 monster
    {74, 262},    //    its target
    {645, 395},   // 19 board 5 monster 2
    {500, 228},   //    its target
    {1000, 152},  // 21 board 6 armature
    {630, 152},   //    its target
    {223, 99},    // 23 board 6 transformation picture
    {61, 122},    // 24 caption 1
    {368, 60},    // 25 caption 2
    {152, 129},   // 26 caption 3
    {305, 118},   // 27 caption 4
    {266, 54},    // 28 caption 5
    {97, 119},    // 29 caption 6
    {214, 83},    // 30 caption 7
    {66, 196},    // 31 caption 8
    {461, 179},   // 32 caption 9
    {740, 100},   // 33 caption 10
};

// The caption pictures: id 24 shows "pt_zimu1.png", up to id 33 with "pt_zimu10.png".
constexpr int kFirstCaptionId = 24;
constexpr int kLastCaptionId = 33;
