// The level's road builders: segments and gaps from the map level's table, and
// what stands on them (coins in arcs, waves and glyph crowds, pick-ups,
// trampolines, hanging and ground obstacles, bomb buckets, blocks over gaps).
// Each builder advances leftLine by what it lays.

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/KXActor.h"
#include "actors/NpcStatTable.h"
#include "stage/media/SpriteFrameCache.h"
#include "world/KXBox.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerTables.h"
#include "world/KXRoad.h"
#include "world/KXSharedJsonData.h"

namespace {

// Segments overlap their neighbour by this much; boss-fight and plane-ride pieces by more.
constexpr int kSegmentOverlap = 34;
constexpr int kWideOverlap = 45;
constexpr int kBaseRoadTiles = 11;
constexpr int kBaseRoadLevels = 2;
// createRoad cycles through three heights, while createBaseMap keeps to the lower two. Both share
// roadHeightIndex, so each reduces it with its own modulus before using it as a level.
constexpr int kHeightLevels = 3;

// Gap pieces: an invisible stretch of 50 points of height.
constexpr float kGapHeight = 50;
constexpr int kGapPointsPerLength = 50;

// z-orders in the object layer.
constexpr int kRoadZ = 10;
constexpr int kRowBoxZ = 11;
constexpr int kObstacleZ = 15;
constexpr int kCoinZ = 20;
constexpr int kBlockOnAirZ = 20;
constexpr int kBuffZ = 21;

// Glyph crowds: one glyph every 150 points, cells 30 points apart, 7 rows of 5.
constexpr float kGlyphPitch = 150;
constexpr float kGlyphCell = 30;
constexpr int kGlyphRows = 7;
constexpr int kGlyphColumns = 5;
constexpr int kMaxGlyphs = 5;
// Keeps a crowd row two glyphs shorter than the segment could hold, which leaves free road at its
// ends.
constexpr int kGlyphsLeftOut = 2;
constexpr int kLetterGlyphBase = 55;  // 'A' is glyph 10
constexpr int kRandomGlyphBase = 39;  // glyphs 39 .. 48
constexpr int kRandomGlyphCount = 10;
constexpr float kCrowdAboveRoad = 100;

// Coin patterns.
constexpr int kCoinStep = 40;
constexpr float kHalfWave = 3.14f;  // as laid since the first release, not π
constexpr float kLineAboveRoad = 50;
constexpr float kLineAmplitude = 20;
constexpr float kLineFrequency = 0.001f;

// Trampoline patterns over a level-0 segment.
constexpr int kTrampolinePatterns = 4;
constexpr float kArcAmplitude = 120;
constexpr float kTwinArcAmplitude = 150;
constexpr float kHighArcAmplitude = 170;
constexpr float kHighArcLift = 30;
constexpr float kWaveAmplitude = 40;
constexpr float kWaveFrequency = 0.5f;
constexpr float kWaveLift = 50;

// Obstacles.
constexpr int kHangingKinds = 3;
constexpr float kHangingLift = 5;
constexpr float kHangingEffectStep = 0.1f;
constexpr int kGroundKinds = 4;
constexpr float kGroundSink = 12;
constexpr int kPlaneWarningMinTiles = 4;
constexpr float kPlaneChanceBase = 0.3f;
constexpr float kPlaneChancePerLevel = 0.25f;
constexpr float kPlaneWarningLift = 30;
constexpr float kPlaneWarningHighLift = 60;
constexpr int kSecondPlaneLevel = 2;
constexpr int kThirdPlaneLevel = 5;
constexpr float kHealAboveGap = 100;

// Rows of blocks without road.
constexpr float kRowY = 100;
constexpr float kRowWaveStart = 40;
constexpr float kRowWaveAmplitude = 80;
constexpr int kRowWaveStep = 80;
constexpr float kRowWaveFrequency = 0.7f;
constexpr float kRowBoxSpacing = 12;
constexpr int kRowMaxCount = 6;

// The ride's road and the plane ride's.
constexpr int kCarRoadTiles = 3;
constexpr int kBossFightTiles = 6;
constexpr float kGoldAreaStretch = 800;
constexpr int kPlaneRoadLevel = 2;
constexpr int kPlaneEnemyRolls = 2;
constexpr float kPlaneEnemyChance = 0.8f;
constexpr float kPlaneEnemyX = 900;
constexpr float kPlaneEnemyY = 300;
constexpr float kPlaneEnemyYRange = 150;

// The level indexes roadStandHeightTable directly, so it has to be reduced to a valid row
// beforehand, as createRoad does with its modulo.
float standLine(int level) {
    return static_cast<float>(roadStandHeightTable[static_cast<std::size_t>(level)]);
}

float segmentWidth(const KXRoad* road) {
    return road->getContentSize().width;
}

}  // namespace

// --- segments and gaps ------------------------------------------------------------

void KXMapLayer::placeSegment(KXRoad* road, int overlap) {
    // The segment's left edge goes to leftLine and its top to its height line, hence half the
    // width added and half the height subtracted. The size and height line are read here, so
    // initRoad must have run before. With a width of 400 and an overlap of 34, leftLine moves by
    // 366 and the next piece starts under this one's last 34 points.
    const stage::Size size = road->getContentSize();
    road->setPosition(
        stage::Vec2(leftLine + size.width / 2, static_cast<float>(road->getHightLine()) - size.height / 2));
    BoxArray->append(road);
    BoxBatchNode->addChild(road, kRoadZ);
    leftLine += size.width - static_cast<float>(overlap);
}

// Returns null without moving leftLine when no road can be made, so a caller that loops until
// leftLine reaches some point has to stop on null.
KXRoad* KXMapLayer::laySegment(int tiles, int level, int overlap) {
    KXRoad* road = KXRoad::createRoad(BOX_ROAD);
    if (road == nullptr) return nullptr;
    road->initRoad(BOX_ROAD, tiles, level);
    placeSegment(road, overlap);
    return road;
}

// A length of -1 stands for the default tile count. Levels alternate 0, 1, 0, 1 from a fresh
// start, and at least one segment is laid even when leftLine is already past the window. The index
// is left at 1 or 2 after a normal finish, and createRoad carries on from there.
void KXMapLayer::createBaseMap(int length) {
    const int tiles = length == -1 ? kBaseRoadTiles : length;
    roadHeightIndex = 0;
    do {
        roadHeightIndex %= kBaseRoadLevels;
        // Without the tile pictures nothing can be laid: better a short road than a hung frame.
        if (laySegment(tiles, roadHeightIndex, kSegmentOverlap) == nullptr) return;
        roadHeightIndex += 1;
    } while (leftLine <= windowWidth());
}

// Draws an entry from the map level's row and lays it as a segment or a gap. A kind other than -1
// replaces the entry's kind, but the size still comes from the drawn entry. A null piece leaves
// leftLine where it was, though the height index still moves on.
KXRoad* KXMapLayer::createRoad(int kind) {
    // The index is stored unreduced after each piece. From level 2 a step of 2 gives 4, which
    // becomes level 1 here; a step of 1 gives 3, which becomes level 0.
    const int level = roadHeightIndex % kHeightLevels;
    roadHeightIndex = level;
    const MapRoadRow& row = mapRoadTable[mapLevelRow()];
    // The row's last entry is not a piece: its kind holds the index of the last segment entry,
    // with the gaps placed after it. That is why the draw below takes the modulus of one entry
    // less, and why r > lastSegment means a gap.
    const int lastSegment = row[kRoadTableEntries - 1].kind;
    int r = drawInt(100) % (kRoadTableEntries - 1);
    // Never two table gaps in a row, and no gap under a hero about to land.
    const KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if ((isLastRoadBlank && r > lastSegment) || (hero != nullptr && hero->getIsWillLand()))
        r = drawInt(100) % (lastSegment + 1);
    // The entry's size has two units: for a segment it is the tile count handed to initRoad, for a
    // gap it is the width in points handed to layGap.
    const MapRoadEntry& entry = row[static_cast<std::size_t>(r)];
    const int pieceKind = kind == -1 ? entry.kind : kind;

    KXRoad* piece = KXRoad::createRoad(pieceKind);
    if (piece != nullptr) {
        if (pieceKind == ROAD_PIECE_GAP) {
            layGap(piece, entry.size, level);
        } else {
            isLastRoadBlank = false;
            piece->initRoad(BOX_ROAD, entry.size, level);
            placeSegment(piece, kSegmentOverlap);
        }
    }
    // The next piece stands one or two levels higher, never at this one.
    roadHeightIndex += draw() > 0.5 ? 1 : 2;
    return piece;
}

// A gap is a real piece in BoxArray, stretched to its size but transparent and pervious, so
// createBoxOnRoad can recognise it by BOX_BLANK. The length is a whole division: 320 points give
// 6. leftLine moves by the full size without overlap, but a segment before it reaches 34 points
// into the gap, so 300 points leave an opening of 266.
void KXMapLayer::layGap(KXRoad* piece, int size, int level) {
    isLastRoadBlank = true;
    piece->setType(BOX_BLANK);
    piece->setRoadLength(size / kGapPointsPerLength);
    piece->setHightLine(static_cast<int>(standLine(level)));
    const stage::Size picture = piece->getContentSize();
    piece->setScaleX(static_cast<float>(size) / picture.width);
    piece->setScaleY(kGapHeight / picture.height);
    piece->setOpacity(0);
    piece->setIsPervious(true);
    // Unlike a segment, whose top lies on the height line, the gap is centred on it.
    // createBlockOnAir takes this position as the place for its block.
    piece->setPosition(stage::Vec2(leftLine + static_cast<float>(size) / 2, standLine(level)));
    BoxArray->append(piece);
    BoxBatchNode->addChild(piece, kRoadZ);
    leftLine += static_cast<float>(size);
}

KXRoad* KXMapLayer::createCarRoad() {
    return laySegment(kCarRoadTiles, 0, kSegmentOverlap);
}

void KXMapLayer::addBossFightRoad() {
    laySegment(kBossFightTiles, 0, kWideOverlap);
}

// Lays no piece and only moves leftLine on by 800 points, so that whatever is built next starts
// that much further right.
void KXMapLayer::addGoldRoad(bool /*flag*/) {
    leftLine += kGoldAreaStretch;
}

void KXMapLayer::showEffectRoad(int standEffectType, int height) {
    KXRoad* road = KXRoad::createRoad(BOX_ROAD);
    if (road == nullptr) return;
    road->initRoad(BOX_ROAD, 1, height);
    road->setIsCanStand(false);
    road->setStandEffectType(standEffectType);
    placeSegment(road, kWideOverlap);
}

// Each roll makes at most one enemy, and the second kind is tried only when the first draw fails.
// For draws uniform over 0 to 1 that is 20% for the first kind, 16% for the second and 64% for
// none. The road tile is laid in every case, once per call.
void KXMapLayer::createRoadAndEnemyWhenPlane() {
    for (int i = 0; i < kPlaneEnemyRolls; ++i) {
        int type = -1;
        if (draw() > kPlaneEnemyChance)
            type = NPC_PET1_MOB;
        else if (draw() > kPlaneEnemyChance)
            type = NPC_PET2_MOB;
        if (type < 0) continue;
        const float y = posOffY + kPlaneEnemyY + static_cast<float>(draw()) * kPlaneEnemyYRange;
        addNpc(stage::Vec2(kPlaneEnemyX, y), type);
    }
    showEffectRoad(0, kPlaneRoadLevel);
}

// Gives each letter 1.5 tiles, rounded down over the whole word: 4 letters make 6 tiles, 3 make 4.
// The word is centred between the segment's ends, after laySegment has placed it, because the ends
// are read from the road.
KXRoad* KXMapLayer::createCoinRoadWithName(const std::string& name) {
    const int letters = static_cast<int>(name.size());
    KXRoad* road = laySegment(letters * static_cast<int>(kGlyphPitch) / 100, 0, kSegmentOverlap);
    if (road == nullptr) return nullptr;
    const float y = static_cast<float>(road->getHightLine()) + kCrowdAboveRoad;
    const stage::Vec2 mid((road->getLeftPos().x + road->getRightPos().x) / 2, y);
    layGlyphWord(name, mid);
    return road;
}

// --- what stands on a segment -----------------------------------------------------

void KXMapLayer::createBoxOnRoad(KXRoad* road) {
    if (road == nullptr) return;
    if (road->getType() == BOX_BLANK) {
        createBlockOnAir(road->getPosition());
        return;
    }
    const float above = static_cast<float>(road->getHightLine()) + kCrowdAboveRoad;
    // The coin crowd is decided first, because `placed` then holds back the coins, hanging boxes
    // and bomb bucket that would share its space. Monsters, the trampoline stone, enemy planes and
    // crates do not depend on it.
    const bool placed = createBoxInRect(stage::Vec2(road->getLeftPos().x, above),
                                        stage::Vec2(road->getRightPos().x, above), false);
    createNpcOnRoad(road);
    // The level picks the obstacles: 0 gets a trampoline, 1 ground obstacles, 2 hanging ones. A
    // level-2 segment whose hanging count comes out as 0 falls through to ground obstacles. Planes
    // may come on any level as long as nothing hangs there.
    const bool trampoline = road->getHight() == 0;
    if (trampoline) layTrampoline(road, placed);
    const int hanging = road->getHight() == 2 ? layHangingObstacles(road, placed) : 0;
    if (hanging == 0) layEnemyPlanes(road);
    if (hanging == 0 && !trampoline) layGroundObstacles(road, placed);
}

void KXMapLayer::layTrampoline(KXRoad* road, bool placed) {
    const float stand = static_cast<float>(road->getHightLine());
    const float left = road->getLeftPos().x;
    const float width = segmentWidth(road);
    KXBox* stone = createBoxWithType(BOX_BOUNCE_STONE);
    float stoneHeight = 0;
    const float stoneX = left + width / 2;
    if (stone != nullptr) {
        stoneHeight = stone->getContentSize().height;
        stone->setPosition(stage::Vec2(stoneX, stand + stoneHeight / 2));
        BoxBatchNode->addChild(stone, kObstacleZ);
    }
    // The stone above stands in any case; only the coins give way to a crowd or to the draw.
    if (placed || draw() >= 0.5) return;
    const float base = stand + stoneHeight;
    switch (drawInt(10) % kTrampolinePatterns) {
        // A frequency of 0 asks addGameCoinInSin for one half-wave over the given length, so this
        // arc peaks at 120 points over the middle of the segment, right above the stone.
        case 0:
            addGameCoinInSin(stage::Vec2(left, base), kArcAmplitude, width, 0, true, BOX_COIN, kCoinStep);
            break;
        // Two half-waves, each half the segment long, meet at the stone.
        case 1:
            addGameCoinInSin(stage::Vec2(left, base), kTwinArcAmplitude, width / 2, 0, true, BOX_COIN,
                             kCoinStep);
            addGameCoinInSin(stage::Vec2(stoneX, base), kTwinArcAmplitude, width / 2, 0, true, BOX_COIN,
                             kCoinStep);
            break;
        // A single higher arc runs from the stone to the right end, along a jump forward from it.
        case 2:
            addGameCoinInSin(stage::Vec2(stoneX, base + kHighArcLift), kHighArcAmplitude, width / 2, 0, true,
                             BOX_COIN, kCoinStep);
            break;
        // With a fixed frequency of 0.5 per coin a full wave takes about 12.6 coins, or 503
        // points. The lift of 50 exceeds the amplitude of 40, so the lowest coins stay 10 points
        // above the stone's top.
        default:
            addGameCoinInSin(stage::Vec2(left, base + kWaveLift), kWaveAmplitude, width, kWaveFrequency, true,
                             BOX_COIN, kCoinStep);
            break;
    }
}

// The count runs from 0 to one less than the road length, and at most 9, so the length must not be
// 0. The result is the count asked for, even if a box could not be made, and createBoxOnRoad uses
// it to keep planes and ground obstacles away.
int KXMapLayer::layHangingObstacles(KXRoad* road, bool placed) {
    const int count = placed ? 0 : drawInt(10) % road->getRoadLength();
    const int kind = BOX_HANG_L + drawInt(10) % kHangingKinds;
    const float stand = static_cast<float>(road->getHightLine());
    for (int i = 0; i < count; ++i) {
        KXBox* box = createBoxWithType(kind);
        if (box == nullptr) continue;
        const stage::Size size = box->getContentSize();
        // count / 2 is a whole division. Four boxes get offsets -1.5, -0.5, 0.5 and 1.5 around the
        // centre; three get -0.5, 0.5 and 1.5, half a box to the right.
        const float offset = static_cast<float>(i) + 0.5f - static_cast<float>(count / 2);
        box->setPosition(
            stage::Vec2(road->getPositionX() + size.width * offset, stand + size.height / 2 + kHangingLift));
        BoxBatchNode->addChild(box, kObstacleZ);
        box->showSelfEffect(kHangingEffectStep * static_cast<float>(i));
    }
    return count;
}

void KXMapLayer::layEnemyPlanes(KXRoad* road) {
    if (road->getRoadLength() < kPlaneWarningMinTiles) return;
    // The chance grows with the map level: 0.3 at level 0, 0.8 at level 2, and from level 3 it is
    // above 1, so every segment that is long enough gets planes.
    if (draw() >= kPlaneChancePerLevel * static_cast<float>(MapLevel) + kPlaneChanceBase) return;
    const float stand = static_cast<float>(road->getHightLine());
    const float x = road->getPositionX();
    showSpecialHit(stage::Vec2(x, stand + kPlaneWarningLift));
    if (MapLevel >= kSecondPlaneLevel) showSpecialHit(stage::Vec2(x, stand));
    if (MapLevel >= kThirdPlaneLevel) showSpecialHit(stage::Vec2(x, stand + kPlaneWarningHighLift));
}

void KXMapLayer::layGroundObstacles(KXRoad* road, bool placed) {
    const float stand = static_cast<float>(road->getHightLine());
    const float width = segmentWidth(road);
    int count = drawInt(10) % road->getRoadLength();
    const int kind = BOX_CRATE + drawInt(10) % kGroundKinds;
    const stage::Size size = sizeOfKind(kind);
    // Half the draws clear the row. Otherwise a row wider than the segment is cut to one box less
    // than fits: on 500 points, 7 boxes of 90 need 630 and become 4, since 500 / 90 - 1 is 4.55. A
    // size of 0, from a missing picture, cannot exceed the width, so it never reaches the
    // division.
    if (draw() > 0.5)
        count = 0;
    else if (size.width * static_cast<float>(count) > width)
        count = static_cast<int>(static_cast<unsigned>(width / size.width - 1));
    for (int i = 0; i < count; ++i) {
        const float offset = static_cast<float>(i) + 0.5f - static_cast<float>(count / 2);
        addNodeToTransfer(
            stage::Vec2(road->getPositionX() + size.width * offset, stand + size.height / 2 - kGroundSink),
            kObstacleZ, kind);
    }
    // From here on the segment has neither a crowd nor obstacles. The bucket and the coin line
    // have separate draws, so both, one or neither may appear.
    if (placed || count != 0) return;
    if (draw() < 0.5) {
        if (KXBox* bucket = createBoxWithType(BOX_BOMB_BUCKET)) {
            bucket->setPosition(
                stage::Vec2(road->getPositionX(), stand + bucket->getContentSize().height / 2));
            bucket->showSelfEffect(0);
            BoxBatchNode->addChild(bucket, kObstacleZ);
        }
    }
    // The tiny frequency makes an almost flat line: the tenth step rises only 0.2 points. It must
    // not be 0, which addGameCoinInSin would turn into a full half-wave.
    if (draw() < 0.5)
        addGameCoinInSin(stage::Vec2(road->getLeftPos().x, stand + kLineAboveRoad), kLineAmplitude, width,
                         kLineFrequency, true, BOX_COIN, kCoinStep);
}

// The block hangs at the gap's centre on the stand line, as something to step on or hit; the heal
// is lifted 100 points above it.
void KXMapLayer::createBlockOnAir(const stage::Vec2& pos) {
    KXBox* box = nullptr;
    stage::Vec2 at = pos;
    switch (drawInt(10) % 3) {
        case 0:
            box = createBoxWithType(BOX_BRICK);
            break;
        case 1:
            box = createBoxWithType(BOX_HEAL);
            at.y += kHealAboveGap;
            break;
        default:
            box = createBoxWithType(BOX_GLASS);
            break;
    }
    if (box == nullptr) return;
    box->setPosition(at);
    BoxBatchNode->addChild(box, kBlockOnAirZ);
}

// --- coins, glyph crowds and pick-ups ---------------------------------------------------

bool KXMapLayer::createBoxInRect(const stage::Vec2& left, const stage::Vec2& right, bool force) {
    // The result tells the caller whether the space counts as taken. With `force` set the chance
    // is skipped and its draw is not made.
    if (!force && draw() > coinWordChanceTable[mapLevelRow()]) return false;
    int glyphs = static_cast<int>(right.x - left.x) / static_cast<int>(kGlyphPitch);
    // A segment of 700 points fits 4 glyphs and gets 2; one of 400 fits 2 and gets none; from 1050
    // points on the limit of 5 holds.
    glyphs = glyphs < kGlyphsLeftOut + 1 ? 0 : std::min(glyphs - kGlyphsLeftOut, kMaxGlyphs);
    const stage::Vec2 mid((left.x + right.x) / 2, (left.y + right.y) / 2);
    std::string word;
    // Words are grouped by length, so those of n letters start at (n - 1) * kCoinWordsPerLength.
    // The check for glyphs > 0 keeps that index from going negative. An empty entry falls through
    // to random glyphs.
    if (draw() > 0.5 && glyphs > 0)
        word = coinWordTable[static_cast<std::size_t>((glyphs - 1) * kCoinWordsPerLength +
                                                      drawInt(10) % kCoinWordsPerLength)];
    if (!word.empty()) {
        layGlyphWord(word, mid);
        return true;
    }
    // One draw for each glyph, as it is laid.
    layGlyphs(glyphs, mid, [](int) { return drawInt(100) % kRandomGlyphCount + kRandomGlyphBase; });
    // True also when the segment was too short for a glyph: what the chance allowed is spent.
    return true;
}

void KXMapLayer::layGlyphWord(const std::string& word, const stage::Vec2& mid) {
    // Characters map straight to glyph numbers: 'A' (65) gives 10 and 'Z' (90) gives 35. Digits
    // would come out negative, so they cannot be used in a word.
    layGlyphs(static_cast<int>(word.size()), mid, [&word](int i) {
        return static_cast<unsigned char>(word[static_cast<std::size_t>(i)]) - kLetterGlyphBase;
    });
}

// A row of crowds centred on `mid`, one every 150 points; glyphOf(i) is asked
// for each crowd's glyph just before it is laid.
template <class GlyphOf>
void KXMapLayer::layGlyphs(int count, const stage::Vec2& mid, GlyphOf glyphOf) {
    // Each crowd owns a 150-point slot and is drawn from the slot's left side. Three around x =
    // 500 start at 275, 425 and 575.
    const float start = mid.x - static_cast<float>(count) * kGlyphPitch / 2;
    for (int i = 0; i < count; ++i)
        createBoxCrowd(stage::Vec2(start + kGlyphPitch * static_cast<float>(i), mid.y), glyphOf(i));
}

// The origin is the lower left cell. Glyph rows are stored top first, so row 6 lies at the
// origin's height and row 0 is 180 points above it.
void KXMapLayer::createBoxCrowd(const stage::Vec2& origin, int glyph) {
    const KXSharedJsonData* glyphs = KXSharedJsonData::sharedJsonData();
    for (int row = kGlyphRows - 1; row >= 0; --row) {
        for (int column = 0; column < kGlyphColumns; ++column) {
            const stage::Vec2 at(origin.x + kGlyphCell * static_cast<float>(column),
                                 origin.y + kGlyphCell * static_cast<float>(kGlyphRows - 1 - row));
            switch (glyphs->getPosValue(glyph, row, column)) {
                case 1:
                    addNodeToTransfer(at, kCoinZ, BOX_COIN);
                    break;
                case 2: {
                    // A cell of value 2 may hold a pick-up and otherwise becomes a plain coin, so
                    // the glyph's shape stays whole either way.
                    const bool buff = draw() < buffChanceTable[mapLevelRow()];
                    KXBox* box = createBoxWithType(buff ? getRandomBuffInBoxCrowd() : BOX_COIN);
                    if (box == nullptr) break;
                    box->setPosition(at);
                    BoxBatchNode->addChild(box, buff ? kBuffZ : kCoinZ);
                    break;
                }
                default:
                    break;
            }
        }
    }
}

// The table holds rising running totals, and the first one not below the draw wins: with totals
// 0.3 and 0.6, a draw of 0.5 takes the second kind. Its rows must follow the order of the kinds
// from kFirstBuffType. The shield covers a draw above the last total.
int KXMapLayer::getRandomBuffInBoxCrowd() {
    const double r = draw();
    for (std::size_t i = 0; i < buffCumulativeTable.size(); ++i)
        if (r <= buffCumulativeTable[i]) return kFirstBuffType + static_cast<int>(i);
    return BOX_SHIELD;
}

void KXMapLayer::addGameCoinInSin(const stage::Vec2& start, float amplitude, float length, float frequency,
                                  bool withBuff, int kind, int step) {
    // The frequency is in radians per coin, not per point. For 400 points at a step of 40 it
    // becomes 0.314, so coin 5 reaches the peak and the arc comes back down near coin 10.
    const float f = frequency != 0 ? frequency : kHalfWave / (length / static_cast<float>(step));
    // The first point sits on the start line even when the half-wave's length is 0.
    auto point = [&](int i) {
        const float wave = i == 0 ? 0.0f : amplitude * std::sin(f * static_cast<float>(i));
        return stage::Vec2(start.x + static_cast<float>(step * i), start.y + wave);
    };
    // The first coin is laid before the length is tested, so even a length of 0 gives one.
    // Afterwards i is the number laid, and i / 2 below picks the middle one: the peak of a
    // half-wave.
    int i = 0;
    do {
        addNodeToTransfer(point(i), kCoinZ, kind);
        ++i;
    } while (static_cast<float>(step * i) < length);
    // The draw is made before `withBuff` is looked at, so a call without pick-ups uses up a random
    // number too.
    if (draw() >= buffChanceTable[mapLevelRow()] || !withBuff) return;
    if (KXBox* buff = createBoxWithType(getRandomBuffInBoxCrowd())) {
        buff->setPosition(point(i / 2));
        BoxBatchNode->addChild(buff, kBuffZ);
    }
}

// --- rows of blocks without road --------------------------------------------------

void KXMapLayer::createBoxRoad() {
    const double r = draw();
    const int kind = r < 0.25 ? BOX_CRATE : r < 0.5 ? BOX_BOUNCE_STONE : r < 0.75 ? BOX_GLASS : BOX_BRICK;
    createRoadWithBox(kind, drawInt(kRowMaxCount));
}

// Three draws in ten lay the blocks as a wave between 20 and 180 points high, the rest as a
// straight row. addGameCoinInSin does not touch leftLine, so the wave's length is added here: 5
// blocks move it by 400.
void KXMapLayer::createRoadWithBox(int kind, int count) {
    if (draw() > 0.7) {
        addGameCoinInSin(stage::Vec2(leftLine + kRowWaveStart, kRowY), kRowWaveAmplitude,
                         static_cast<float>(count * kRowWaveStep), kRowWaveFrequency, false, kind,
                         kRowWaveStep);
        leftLine += static_cast<float>(count * kRowWaveStep);
        return;
    }
    // addNodeToTransfer takes just a place and a kind and no box is at hand to measure, so the
    // width comes from the kind's picture. Blocks 60 wide start 72 points apart.
    const float width = sizeOfKind(kind).width;
    for (int i = 0; i < count; ++i) {
        addNodeToTransfer(stage::Vec2(leftLine + width / 2, kRowY), kRowBoxZ, kind);
        leftLine += width + kRowBoxSpacing;
    }
}

// Only the size of a kind is needed here: its picture's, as a pooled box keeps it.
stage::Size KXMapLayer::sizeOfKind(int type) {
    // A kind without a name or without a loaded frame gives a default Size rather than a null
    // access, so callers must cope with a size that describes no picture.
    const char* name = KXBox::getTypeName(type);
    const stage::SpriteFrame* frame =
        name == nullptr ? nullptr : stage::SpriteFrameCache::get().spriteFrameByName(name);
    return frame == nullptr ? stage::Size() : frame->getOriginalSize();
}
