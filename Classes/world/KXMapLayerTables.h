#pragma once
// The level's tuning data: how many road objects each pool starts with, the
// tiles' pictures and pools, the road pieces each map level draws from, the
// three stand heights, and the chances of glyph crowds and pick-ups.

#include <array>
#include <cstddef>

#include "world/KXBoxTable.h"
#include "world/KXRoad.h"

constexpr int kMapLevelCount = 10;     // MapLevel 0 .. 9
constexpr int kRoadTableEntries = 21;  // 20 pieces and the row's summary

// Boxes prebuilt per BOX_TYPE when a run starts: the pool column of the kinds' table.
constexpr std::array<int, kBoxTypeCount> boxFreeCountTable = [] {
    std::array<int, kBoxTypeCount> counts{};
    for (std::size_t type = 0; type < counts.size(); ++type)
        counts[type] = boxPoolCount(static_cast<int>(type));
    return counts;
}();

struct RoadTileRow {
    const char* picture;  // sprite frame of the tile
    int poolCount;        // tile sprites prebuilt at the start of a run
};

// Tiles by index: start cap, middle (even, odd), end cap; then the gold set.
constexpr std::array<RoadTileRow, kRoadSpriteCount> roadTileTable = {{
    {"TileMap_0_0.png", 10},
    {"TileMap_0_1.png", 30},
    {"TileMap_0_1.png", 30},
    {"TileMap_0_3.png", 10},
    {"TileMap_gold_0_0.png", 10},
    {"TileMap_gold_0_1.png", 30},
    {"TileMap_gold_0_1.png", 30},
    {"TileMap_gold_0_3.png", 10},
}};

// y of a road's top edge at height level 0, 1, 2.
constexpr std::array<int, 3> roadStandHeightTable = {75, 112, 145};

// What a mapRoadTable entry lays.
enum ROAD_PIECE_KIND {
    ROAD_PIECE_SEGMENT = 1,  // size: middle tiles
    ROAD_PIECE_GAP = 2,      // size: width in points
};

struct MapRoadEntry {
    int kind;    // ROAD_PIECE_KIND; in the summary entry: index of the row's last segment entry
    int size;    // tiles or points; in the summary entry: index of the row's last piece
    int unused;  // always 0
};

using MapRoadRow = std::array<MapRoadEntry, kRoadTableEntries>;

namespace map_road_table {

// A row: segment entries first, then gaps, padded to 20 pieces; entry 20 sums it up.
template <std::size_t Roads, std::size_t Gaps>
constexpr MapRoadRow row(const int (&roads)[Roads], const int (&gaps)[Gaps]) {
    static_assert(Roads + Gaps == kRoadTableEntries - 1, "a row holds 20 pieces");
    MapRoadRow out{};
    std::size_t i = 0;
    for (int tiles : roads)
        out[i++] = {ROAD_PIECE_SEGMENT, tiles, 0};
    for (int points : gaps)
        out[i++] = {ROAD_PIECE_GAP, points, 0};
    out[kRoadTableEntries - 1] = {static_cast<int>(Roads) - 1, kRoadTableEntries - 2, 0};
    return out;
}

}  // namespace map_road_table

// The pieces of each MapLevel.
constexpr std::array<MapRoadRow, kMapLevelCount> mapRoadTable = {
    map_road_table::row({10, 10, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7, 7, 7}, {150, 150, 150, 150, 150, 150}),
    map_road_table::row({8, 8, 8, 7, 7, 7, 7, 16, 6, 6, 6, 6, 6}, {150, 150, 150, 150, 150, 150, 150}),
    map_road_table::row({8, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5}, {150, 150, 150, 150, 150, 150, 150, 150}),
    map_road_table::row({7, 7, 6, 6, 6, 5, 5, 5, 5, 4, 4, 3}, {150, 150, 150, 150, 150, 150, 150, 150}),
    map_road_table::row({7, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3}, {200, 200, 150, 150, 150, 150, 150, 150}),
    map_road_table::row({6, 6, 5, 5, 4, 4, 4, 3, 3, 3, 3, 2}, {200, 200, 200, 200, 150, 150, 150, 150}),
    map_road_table::row({5, 5, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2}, {250, 250, 250, 250, 200, 200, 200, 200}),
    map_road_table::row({5, 4, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1}, {250, 250, 250, 250, 250, 250, 250, 250}),
    map_road_table::row({4, 3, 2, 2, 2, 2, 1, 1, 1, 1}, {250, 250, 250, 250, 250, 250, 200, 200, 200, 200}),
    map_road_table::row({3, 2, 2, 1, 1, 1, 1, 1},
                        {300, 300, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250}),
};

// Chance, by MapLevel, that a segment carries glyph crowds.
constexpr std::array<float, kMapLevelCount> coinWordChanceTable = {0.2f, 0.3f, 0.35f, 0.4f, 0.5f,
                                                                   0.6f, 0.7f, 0.8f,  0.8f, 0.7f};

// Five words of each length 1 to 5, shortest first.
constexpr int kCoinWordsPerLength = 5;
constexpr std::array<const char*, 25> coinWordTable = {
    "A",     "B",     "C",     "D",     "E",      //
    "GO",    "XY",    "XO",    "HI",    "WW",     //
    "FLY",   "ABC",   "XXX",   "YYY",   "SKY",    //
    "LIKE",  "LOVE",  "CUTE",  "EASY",  "GOOD",   //
    "HAPPY", "STAND", "GREAT", "XOXOX", "WOWOW",  //
};

// Chance, by MapLevel, that a pick-up takes a coin's place.
constexpr std::array<float, kMapLevelCount> buffChanceTable = {0.4f, 0.4f, 0.35f, 0.4f, 0.5f,
                                                               0.6f, 0.7f, 0.8f,  0.8f, 0.7f};

// Entry i stands for BOX_TYPE 17 + i: the first whose bound a draw does not exceed.
constexpr int kFirstBuffType = 17;
constexpr std::array<float, 7> buffCumulativeTable = {0, 0.2f, 0.4f, 0, 0.6f, 0.8f, 1.0f};
