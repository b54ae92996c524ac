#pragma once
// A scroll view whose content is a column (or row) of cells that a data source
// provides. Only the cells that meet the view exist: scrolling recycles those
// that leave and asks the data source for those that arrive, so a long list
// costs the nodes of one screenful. A tap that does not turn into a drag touches
// the cell under the finger.

#include <set>
#include <vector>

#include "stage/media/ScrollView.h"
#include "stage/media/TableViewCell.h"

namespace stage {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // By default every cell has the table's one cell size.
    virtual Size tableCellSizeForIndex(TableView* table, long /*index*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    // A new or dequeued cell; `TableView::cellAtIndex` of this index is null here.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long index) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap on the cell that did not scroll the table.
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // Just before the cell leaves the table for the spare cells.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

class TableView : public ScrollView {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    TableView() = default;
    enum class VerticalFillOrder { TopDown, BottomUp };
    // At most this many recycled cells are kept for `dequeueCell`, so a data
    // source that always builds new cells does not grow the spares without end.
    static constexpr std::size_t kMaxSpareCells = 32;

    // Vertical, filled top-down, cells laid out from the data source (which may be
    // null: an empty table). Never null for a valid view size.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setDirection(Direction direction) override;

    // Recycles every cell, asks the data source again for the count and sizes and
    // builds the cells that meet the view. For a top-down table the offset keeps its
    // distance from the top (the top on the first layout).
    void reloadData();
    // A recycled cell (autoreleased), or null when there is none.
    TableViewCell* dequeueCell();
    // The cell the table holds for the index, or null.
    TableViewCell* cellAtIndex(long index) const;
    // Rebuilds one held or visible cell through the data source.
    void updateCellAtIndex(long index);
    // The cell count of the last layout.
    long getCellCount() const { return cellCount_; }
    // The cells held, by index.
    std::vector<TableViewCell*> getCellsInUse() const;

    // A claimed touch selects the cell under the finger; lifting the finger
    // without a drag touches it. Callable directly with a synthetic touch.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    // The cell count and each cell's start along the scroll axis, from the data source.
    void updateCellPositions();
    // The container's size from the cell positions, then the offset (see reloadData).
    void updateContentSize();
    void onScrolled() override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    // Distance along the fill from the first cell's edge, for a point in container space.
    float fillDistance(const Vec2& containerPoint) const;
    long indexAtFillDistance(float distance) const;
    Vec2 cellOrigin(long index) const;
    void refreshVisibleCells();
    void placeCell(TableViewCell* cell, long index);
    void recycleCell(TableViewCell* cell);
    void recycleAllCells();
    TableViewCell* cellUnderWorldPoint(const Vec2& worldPoint) const;
    void releaseTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    long cellCount_ = 0;
    // positions_[i] = start of cell i along the fill; positions_[count] = the total.
    std::vector<float> positions_;
    std::vector<RefPtr<TableViewCell>> cellsInUse_;
    std::set<long> indicesInUse_;
    std::vector<RefPtr<TableViewCell>> spareCells_;
    RefPtr<TableViewCell> touchedCell_;
    // False until the first layout, and again after a change of direction or fill order.
    bool anchored_ = false;
    bool refreshing_ = false;
};

}  // namespace stage
