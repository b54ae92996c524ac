/*
 * Checks which cells a table view builds, where it places them, how it reuses them and how touches
 * reach them. ListScreen serves as both data source and delegate: the table asks it for count,
 * size and cells, and it records those requests along with touches and scrolls. makeList connects
 * the two and calls reloadData, after which tests change the offset, the count or the fill order
 * and compare the held indices. The content offset is negative while content extends below the
 * view, and it reaches 0 at the bottom of the list.
 */
#include "stage/media/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "support/HeadlessEngine.h"

namespace stage {
namespace {

constexpr int kContentTag = 9;

// A list screen: counts, sizes and builds its cells, and records what the table asked.
class ListScreen : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView* /*table*/) override { return cellSize; }
    long numberOfCellsInTableView(TableView* /*table*/) override { return count; }
    // Follows the reuse pattern: ask the table for a recycled cell first and create one only if
    // there is none. A recycled cell still has its content child, so content is added only to new
    // cells. The index is not set here; the table gives it to the cell after this returns.
    TableViewCell* tableCellAtIndex(TableView* table, long index) override {
        built.push_back(index);
        // Recorded before a cell exists for this index, to show what the table answers in the
        // middle of a build.
        heldWhileBuilding.push_back(table->cellAtIndex(index));
        if (giveNoCell) return nullptr;
        TableViewCell* cell = reuseCells ? table->dequeueCell() : nullptr;
        if (cell == nullptr) {
            cell = TableViewCell::create();
            Node* content = Node::create();
            content->setContentSize(cellSize);
            cell->addChild(content, 0, kContentTag);
            // Pointers without ownership; the tests use only their number, to tell new cells from
            // recycled ones.
            created.push_back(cell);
        }
        return cell;
    }
    void tableCellTouched(TableView* /*table*/, TableViewCell* cell) override {
        touched.push_back(cell->getIndex());
    }
    void scrollViewDidScroll(ScrollView* /*view*/) override { ++scrolls; }

    long count = 6;
    Size cellSize{133, 111};
    bool reuseCells = true;
    bool giveNoCell = false;
    std::vector<long> built;
    std::vector<TableViewCell*> heldWhileBuilding;
    std::vector<TableViewCell*> created;
    std::vector<long> touched;
    int scrolls = 0;
};

// Keeps the order of getCellsInUse, so comparing the result also checks that cells are held in
// index order.
std::vector<long> heldIndices(const TableView* table) {
    std::vector<long> indices;
    for (const TableViewCell* cell : table->getCellsInUse())
        indices.push_back(cell->getIndex());
    return indices;
}

// The list of the gift-pack screen: 167 × 330 at (42, 31), vertical, top-down.
class TableViewTest : public testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
    }

    // The data source and the delegate are the same object. reloadData comes last so that the
    // layout sees the direction, fill order and delegate already set.
    TableView* makeList(Size viewSize = Size(167, 330), Vec2 position = Vec2(42, 31)) {
        TableView* table = TableView::create(&screen, viewSize);
        table->setDirection(ScrollView::Direction::Vertical);
        table->setPosition(position);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        table->setDelegate(&screen);
        scene->addChild(table, 3);
        table->reloadData();
        return table;
    }

    // The world y of a cell's top edge.
    static float topOf(const TableViewCell* cell) { return cell->convertToWorldSpace(Vec2(0, 111)).y; }

    Scene* scene = nullptr;
    ListScreen screen;
};

TEST_F(TableViewTest, OnlyTheCellsThatMeetTheViewAreBuiltFromTheTop) {
    struct Case {
        long count;
        std::vector<long> held;
        float offsetY;  // −(content − view)
    };
    // The offset is 330 minus count × 111: 330 - 666 = -336, 330 - 333 = -3 and 330 - 222 = 108.
    // With six cells, cell 3 begins 333 below the top, just outside the 330 high view.
    const Case cases[] = {
        {6, {0, 1, 2}, -336},
        {3, {0, 1, 2}, -3},
        {2, {0, 1}, 108},  // shorter than the view: still shown from its top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Clears the records of the previous case. The table of that case has already left the
        // scene and the screen object keeps its address.
        screen = ListScreen();
        screen.count = c.count;
        TableView* table = makeList();

        EXPECT_EQ(heldIndices(table), c.held);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, c.offsetY);
        EXPECT_EQ(table->cellAtIndex(static_cast<long>(c.held.size())), nullptr);
        ASSERT_NE(table->cellAtIndex(0), nullptr);
        EXPECT_EQ(table->cellAtIndex(0)->getIndex(), 0);
        EXPECT_NE(table->cellAtIndex(0)->getChildByTag(kContentTag), nullptr);
        EXPECT_FLOAT_EQ(topOf(table->cellAtIndex(0)), 31 + 330);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ScrollingRecyclesTheCellsThatLeaveAndTheDataSourceReusesThem) {
    TableView* table = makeList();
    const std::vector<TableViewCell*> firstCells = table->getCellsInUse();
    ASSERT_EQ(screen.created.size(), 3u);

    table->setContentOffset(Vec2(0, 0));  // the bottom of the list
    // At offset 0 the view covers content y 0 to 330. Cell 5 lies at 0, cell 4 at 111 and cell 3
    // at 222, while cell 2 starts at 333, so none of the first three stays.
    EXPECT_EQ(heldIndices(table), (std::vector<long>{3, 4, 5}));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(screen.created.size(), 3u);  // cells 3 to 5 are cells 0 to 2 again
    std::vector<TableViewCell*> now = table->getCellsInUse();
    // The same three objects in some order. Only pointers are compared, and this form of
    // is_permutation needs firstCells to be at least as long as now.
    EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), firstCells.begin()));
    // Recycled cells do not pile up in the container as extra children.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(table->cellAtIndex(5)->getPositionY(), 0);
}

TEST_F(TableViewTest, CellAtIndexIsNullForTheCellBeingBuiltAndForIndicesNotHeld) {
    TableView* table = makeList();
    ASSERT_FALSE(screen.heldWhileBuilding.empty());
    for (TableViewCell* held : screen.heldWhileBuilding)
        EXPECT_EQ(held, nullptr);
    EXPECT_EQ(table->cellAtIndex(-1), nullptr);
    EXPECT_EQ(table->cellAtIndex(99), nullptr);
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderTheFingerAndADragTouchesNone) {
    TableView* table = makeList();
    // The top of the list is at world y 31 + 330 = 361. 50 below it is in cell 0 (0 to 111), and
    // 160 below it is in cell 1 (111 to 222).
    tap(1, 100, 361 - 50);   // in cell 0
    tap(1, 100, 361 - 160);  // in cell 1
    EXPECT_EQ(screen.touched, (std::vector<long>{0, 1}));

    touchBegan(1, 100, 200);
    touchMoved(1, 100, 260);
    touchEnded(1, 100, 260);
    EXPECT_EQ(screen.touched.size(), 2u);
    // The content follows the finger one to one: 60 up adds 60 to the offset.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -336 + 60);
    EXPECT_GT(screen.scrolls, 0);
}

TEST_F(TableViewTest, DirectHandlerCallsWithASyntheticTouchSelectTheCellUnderThePoint) {
    // The pet roster: 188 × 325 at (28, 28), 191 × 112 cells, guided by a tap at (121, 299).
    screen.count = 3;
    // Three cells make 336 in a 325 high view, so the offset is -11 and the top edge sits at world
    // y 28 + 325 = 353.
    screen.cellSize = Size(191, 112);
    TableView* table = makeList(Size(188, 325), Vec2(28, 28));
    // Switches off the table's own touch handling; the handlers called directly below still have
    // to work.
    table->setTouchEnabled(false);

    RefPtr<Touch> touch = Touch::create();
    // The touch takes y measured downwards from the top of the 480 high screen, hence 480 - 299.
    // In world terms the point is 353 - 299 = 54 below the top edge, in cell 0.
    touch->setTouchInfo(0, 121, 480 - 299);
    ASSERT_TRUE(table->onTouchBegan(touch.get(), nullptr));
    table->onTouchEnded(touch.get(), nullptr);
    // 353 - 100 = 253 below the top edge, and 253 / 112 is a little over 2, so this is cell 2.
    touch->setTouchInfo(0, 121, 480 - 100);
    ASSERT_TRUE(table->onTouchBegan(touch.get(), nullptr));
    table->onTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(screen.touched, (std::vector<long>{0, 2}));
}

// The game's list: the engine's table with a drag lock, laid out by the
// protected updates from its own create.
class LockableList : public TableView {
public:
    static LockableList* create(TableViewDataSource* source, const Size& viewSize) {
        auto* list = createObject<LockableList>(&LockableList::initWithViewSize, viewSize, nullptr);
        // The source must be set before the two updates, which need its count and cell size.
        list->setDataSource(source);
        list->updateCellPositions();
        list->updateContentSize();
        return list;
    }
    void onTouchMoved(Touch* touch, Event* event) override {
        // Only the move is swallowed. Press and release still reach the base class, so the lock
        // can be switched between gestures.
        if (noDrag) return;
        TableView::onTouchMoved(touch, event);
    }
    bool noDrag = false;
};

TEST_F(TableViewTest, ASubclassLaysOutWithTheProtectedUpdatesAndCanLockDragging) {
    LockableList* list = LockableList::create(&screen, Size(167, 330));
    EXPECT_EQ(list->getCellCount(), 6);
    // Laid out before any reloadData: 6 × 111 = 666 high, and as wide as the view, not as the 133
    // wide cells.
    EXPECT_EQ(list->getContainerSize(), Size(167, 666));
    list->setPosition(42, 31);
    list->setDelegate(&screen);
    scene->addChild(list, 3);
    list->reloadData();

    list->noDrag = true;
    touchBegan(1, 100, 200);
    touchMoved(1, 100, 300);
    touchEnded(1, 100, 300);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -336);

    list->noDrag = false;
    touchBegan(1, 100, 200);
    touchMoved(1, 100, 300);
    touchEnded(1, 100, 300);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -236);
}

TEST_F(TableViewTest, ReloadFollowsTheNewCountAndKeepsTheDistanceFromTheTop) {
    TableView* table = makeList();
    screen.count = 4;
    table->reloadData();
    // 330 - 444 = -114: the list was at its top before and is at its top again.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -114);
    EXPECT_EQ(heldIndices(table), (std::vector<long>{0, 1, 2}));

    screen.count = 8;
    table->reloadData();
    table->setContentOffset(Vec2(0, table->getContentOffset().y + 50));
    screen.count = 6;
    table->reloadData();
    // With eight cells the top is at 330 - 888 = -558, and the list is moved 50 from there to
    // -508. After the reload with six cells it is again 50 from the top, at -286, rather than at
    // the old -508.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -336 + 50);
    // The view now covers 50 to 380 from the top, and cell 3 begins at 333, so a fourth cell is
    // needed.
    EXPECT_EQ(heldIndices(table), (std::vector<long>{0, 1, 2, 3}));
}

TEST_F(TableViewTest, BottomUpPutsTheFirstCellAtTheBottom) {
    TableView* table = makeList();
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    // The new order takes effect without a reload and the offset stays at -336. Cell i now lies at
    // i × 111, so the upper end of the content shows the last cells.
    EXPECT_EQ(heldIndices(table), (std::vector<long>{3, 4, 5}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(5)->getPositionY(), 555);

    table->setContentOffset(Vec2());
    EXPECT_EQ(heldIndices(table), (std::vector<long>{0, 1, 2}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->getPositionY(), 0);
}

TEST_F(TableViewTest, CreateNeverFailsForAnEmptyListAndAMissingCellIsSkipped) {
    // Without a data source the table counts zero cells; creating and reloading it both have to
    // work.
    TableView* orphan = TableView::create(nullptr, Size(100, 100));
    ASSERT_NE(orphan, nullptr);
    orphan->reloadData();
    EXPECT_EQ(orphan->getCellCount(), 0);
    EXPECT_TRUE(orphan->getCellsInUse().empty());

    screen.count = 0;
    TableView* empty = makeList();
    EXPECT_TRUE(empty->getCellsInUse().empty());
    // Inside the view but with no cell under it, so the delegate must not be called.
    tap(1, 100, 300);
    EXPECT_TRUE(screen.touched.empty());

    screen.count = 2;
    // The source now promises two cells but returns null for both. The table logs this and holds
    // nothing for those indices.
    screen.giveNoCell = true;
    empty->reloadData();
    EXPECT_TRUE(empty->getCellsInUse().empty());
    EXPECT_TRUE(logged("no cell for index"));
}

}  // namespace
}  // namespace stage
