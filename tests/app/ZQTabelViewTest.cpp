/*
 * Drives a table view of fixed-size rows in a headless engine, comparing its content offset before
 * and after a simulated finger drag, with and without the drag lock. The list keeps a pointer to
 * its data source, so the rows are declared before the list in each test. One case builds lists
 * outside a scene to check what creation alone lays out.
 */
#include "app/ZQTabelView.h"

#include "app/ZQTableViewDelegate.h"
#include "support/HeadlessEngine.h"

namespace {

// A list screen's data source: `count` rows of 200 × 50.
class Rows : public stage::TableViewDataSource, public ZQTableViewDelegate {
public:
    explicit Rows(long count) : count(count) {}
    stage::Size cellSizeForTable(stage::TableView* /*table*/) override { return stage::Size(200, 50); }
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, long /*index*/) override {
        // Reuses a recycled cell when the table has one and creates one only otherwise, so the
        // null check is needed for the first cells.
        stage::TableViewCell* cell = table->dequeueCell();
        return cell != nullptr ? cell : stage::TableViewCell::create();
    }
    long numberOfCellsInTableView(stage::TableView* /*table*/) override { return count; }
    void tableTouchMoved(stage::Vec2 /*point*/) override {}

    long count;
};

class ZQTabelViewTest : public stage::testing::HeadlessEngine {
protected:
    // A 200 × 150 list at (100, 100) in a running scene, set up as the screens do.
    ZQTabelView* showList(Rows& rows) {
        ZQTabelView* list = ZQTabelView::create(&rows, stage::Size(200, 150));
        list->setDirection(stage::ScrollView::Direction::Vertical);
        list->setPosition(100, 100);
        list->setVerticalFillOrder(stage::TableView::VerticalFillOrder::TopDown);
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(list, 3);
        // The reload comes after the direction and fill order are set, so the cells are laid out
        // under both settings.
        list->reloadData();
        runScene(scene);
        return list;
    }

    // The finger stays at x = 200, inside the list's 100 to 300 span, and goes through a midpoint
    // so that the table sees more than one move.
    static void drag(float fromY, float toY) {
        touchBegan(1, 200, fromY);
        touchMoved(1, 200, (fromY + toY) / 2);
        touchMoved(1, 200, toY);
        touchEnded(1, 200, toY);
    }

    // The content went the finger's way, up by as much as the finger, and not sideways.
    static void expectMovedUpWithTheFinger(const stage::Vec2& before, const stage::Vec2& after,
                                           float fingerUp) {
        EXPECT_GT(after.y, before.y) << "scrolled against the finger";
        EXPECT_FLOAT_EQ(after.y - before.y, fingerUp);
        EXPECT_EQ(after.x, before.x);
    }
};

TEST_F(ZQTabelViewTest, ANewListLaysOutItsCellsAndScrollsUnderTheFinger) {
    Rows rows(10);
    ZQTabelView* list = showList(rows);
    EXPECT_FALSE(list->getNoDrag());

    const stage::Vec2 before = list->getContentOffset();
    // Ten rows make 500 of content in a 150 view, which leaves 350 of travel, so a drag of 210 -
    // 150 = 60 is not cut short.
    drag(150, 210);
    EXPECT_NE(list->getContentOffset(), before);
    expectMovedUpWithTheFinger(before, list->getContentOffset(), 60);
}

TEST_F(ZQTabelViewTest, WithTheDragLockOnAMovingFingerLeavesTheOffsetAlone) {
    Rows rows(10);
    ZQTabelView* list = showList(rows);
    list->setNoDrag(true);

    const stage::Vec2 before = list->getContentOffset();
    drag(150, 210);
    EXPECT_EQ(list->getContentOffset(), before);

    list->setNoDrag(false);
    drag(150, 210);
    EXPECT_NE(list->getContentOffset(), before);
    // The first offset still serves as the baseline, because the locked drag left it unchanged.
    expectMovedUpWithTheFinger(before, list->getContentOffset(), 60);
}

TEST_F(ZQTabelViewTest, CreateLaysTheCellsOutAndNeverFails) {
    Rows rows(0);
    ZQTabelView* list = ZQTabelView::create(&rows, stage::Size(200, 150), nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCellCount(), 0);
    EXPECT_TRUE(list->getCellsInUse().empty());

    Rows ten(10);
    list = ZQTabelView::create(&ten, stage::Size(200, 150));
    EXPECT_EQ(list->getCellCount(), 10);  // laid out by create itself
    // Ten rows of 50 give the height of 500, at the row width of 200.
    EXPECT_EQ(list->getContainerSize(), stage::Size(200, 500));

    EXPECT_NE(ZQTabelView::create(nullptr, stage::Size(200, 150)), nullptr);
}

}  // namespace
