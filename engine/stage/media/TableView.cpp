/*
 * Keeps cells only for the indices that meet the view of a scrolling container. A layout first
 * runs updateCellPositions, which turns the data source's sizes into running totals, and then
 * updateContentSize, which sizes the container and sets the offset. Each offset change arrives in
 * onScrolled, where refreshVisibleCells recycles the cells that left and has updateCellAtIndex
 * fetch and place the new ones. cellsInUse_ and indicesInUse_ describe the same cells and must
 * change together. Touches use the same running totals to find the cell under the finger.
 */
#include "stage/media/TableView.h"

#include <algorithm>

#include "stage/base/Log.h"

namespace stage {

namespace {
constexpr const char* kTag = "table";
}

// The data source must be set before the two layout calls, since setDataSource only stores the
// pointer and lays nothing out.
TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = createObject<TableView>(&TableView::initWithViewSize, viewSize, container);
    if (table == nullptr) return nullptr;
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // The old offset has no meaning under another fill order, so the next layout starts again from
    // the beginning of the list.
    anchored_ = false;
    if (!cellsInUse_.empty()) reloadData();
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    anchored_ = false;
    if (!cellsInUse_.empty()) reloadData();
}

void TableView::reloadData() {
    recycleAllCells();
    updateCellPositions();
    // Ends with an offset change, which builds the cells now in view.
    updateContentSize();
}

// Hands out the spare that was recycled longest ago and removes it from the spares, so one cell is
// not given out for two rows.
TableViewCell* TableView::dequeueCell() {
    if (spareCells_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = spareCells_.front();
    spareCells_.erase(spareCells_.begin());
    // The data source gets a cell that lives until the frame ends, as a new one would.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(long index) const {
    // The set answers for indices that are not held without a walk over the cells.
    if (!indicesInUse_.contains(index)) return nullptr;
    for (const RefPtr<TableViewCell>& cell : cellsInUse_)
        if (cell->getIndex() == index) return cell.get();
    return nullptr;
}

std::vector<TableViewCell*> TableView::getCellsInUse() const {
    std::vector<TableViewCell*> cells;
    cells.reserve(cellsInUse_.size());
    for (const RefPtr<TableViewCell>& cell : cellsInUse_)
        cells.push_back(cell.get());
    return cells;
}

void TableView::updateCellAtIndex(long index) {
    if (dataSource_ == nullptr || index < 0 || index >= cellCount_) return;
    // The old cell is recycled before the data source is asked, so dequeueCell can offer it for
    // reuse and cellAtIndex finds nothing at this index during the call.
    if (TableViewCell* old = cellAtIndex(index)) recycleCell(old);
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, index);
    if (cell == nullptr) {
        STAGE_LOG_WARN(kTag, "the data source gave no cell for index %ld; the row stays empty", index);
        return;
    }
    placeCell(cell, index);
}

void TableView::updateCellPositions() {
    cellCount_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (cellCount_ < 0) {
        STAGE_LOG_WARN(kTag, "the data source counts %ld cells; taken as 0", cellCount_);
        cellCount_ = 0;
    }
    // There is one more entry than there are cells: extents 40, 60 and 50 give 0, 40, 100, 150. A
    // negative extent counts as 0, which keeps the totals from decreasing, as the binary searches
    // over them require.
    positions_.assign(static_cast<std::size_t>(cellCount_) + 1, 0.0f);
    for (long i = 0; i < cellCount_; ++i) {
        const Size size = dataSource_->tableCellSizeForIndex(this, i);
        const float extent = std::max(isHorizontal() ? size.width : size.height, 0.0f);
        positions_[static_cast<std::size_t>(i) + 1] = positions_[static_cast<std::size_t>(i)] + extent;
    }
}

void TableView::updateContentSize() {
    const float total = positions_.empty() ? 0.0f : positions_.back();
    const Size view = getViewSize();
    Size content;
    if (cellCount_ > 0) content = isHorizontal() ? Size(total, view.height) : Size(view.width, total);

    // Offset and minimum are read before the container is resized, because the distance between
    // them has to come from the old layout.
    const Vec2 oldOffset = getContentOffset();
    const Vec2 oldMin = minContainerOffset();
    setContainerSize(content);
    // Cells already shown follow the new layout (their index may be gone).
    for (const RefPtr<TableViewCell>& cell : std::vector<RefPtr<TableViewCell>>(cellsInUse_)) {
        if (cell->getIndex() < cellCount_) {
            cell->setPosition(cellOrigin(cell->getIndex()));
        } else {
            // Recycling erases from cellsInUse_, which is why the loop walks a copy.
            recycleCell(cell.get());
        }
    }

    Vec2 offset;
    if (!anchored_) {
        // First layout: the start of the list in view (for a column, its top).
        offset = isHorizontal() ? Vec2() : Vec2(0, minContainerOffset().y);
        anchored_ = true;
    } else if (!isHorizontal() && fillOrder_ == VerticalFillOrder::TopDown) {
        // Keeps the distance from the minimum offset, which is where the top of the list shows.
        // With an old offset of -150 and a minimum moving from -200 to -260, the distance of 50
        // gives -210, before clamping.
        offset = clampOffset(Vec2(oldOffset.x, minContainerOffset().y + (oldOffset.y - oldMin.y)));
    } else {
        offset = clampOffset(oldOffset);
    }
    setContentOffset(offset);
}

// Cells are brought up to date first, so the base class's handling runs with the new ones in
// place.
void TableView::onScrolled() {
    refreshVisibleCells();
    ScrollView::onScrolled();
}

float TableView::fillDistance(const Vec2& containerPoint) const {
    if (isHorizontal()) return containerPoint.x;
    if (fillOrder_ == VerticalFillOrder::BottomUp) return containerPoint.y;
    // Container y grows upwards while a top-down list fills downwards: in a container 150 high, y
    // 130 lies 20 along the fill.
    return getContainerSize().height - containerPoint.y;
}

long TableView::indexAtFillDistance(float distance) const {
    if (cellCount_ <= 0 || distance < 0 || distance >= positions_.back()) return -1;
    // Finds the first start beyond the distance and steps back one. With totals 0, 40, 100, 150,
    // distance 40 belongs to cell 1, and 150 is already past the end and gives -1.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), distance);
    return std::clamp(static_cast<long>(it - positions_.begin()) - 1, 0L, cellCount_ - 1);
}

Vec2 TableView::cellOrigin(long index) const {
    const auto at = static_cast<std::size_t>(index);
    if (isHorizontal()) return Vec2(positions_[at], 0);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Vec2(0, positions_[at]);
    // The origin is the cell's lower edge, so a top-down cell is measured by where it ends: in a
    // height of 150, cell 0 with extent 40 sits at y 110.
    return Vec2(0, getContainerSize().height - positions_[at + 1]);
}

void TableView::refreshVisibleCells() {
    // A data source may move the offset while it builds a cell; the outer pass finishes the job.
    if (refreshing_) return;
    refreshing_ = true;
    // The data source and delegate are called during the pass and may drop the table, yet
    // refreshing_ is still written at the end.
    RefPtr<TableView> keepAlive(this);

    // This empty range stands when there are no cells: whatever is still held is recycled and
    // nothing is built.
    long first = 0;
    long last = -1;
    if (cellCount_ > 0) {
        const Vec2 offset = getContentOffset();
        const float zoom = getZoomScale();
        const Size view = getViewSize();
        // The offset moves the container, so its negative, divided by the zoom, is where the view
        // begins in container units. With height 150, view 60, offset -90 and zoom 1, the view
        // covers y 90 to 150, which top-down becomes 0 to 60 along the fill.
        const float along = isHorizontal() ? -offset.x / zoom : -offset.y / zoom;
        const float extent = (isHorizontal() ? view.width : view.height) / zoom;
        float low = along;
        float high = along + extent;
        if (!isHorizontal() && fillOrder_ == VerticalFillOrder::TopDown) {
            const float height = getContainerSize().height;
            low = height - (along + extent);
            high = height - along;
        }
        // A cell meets the view when they share more than an edge.
        const auto begin = positions_.begin();
        // The first search runs over cell ends, the second over cell starts. With totals 0, 40,
        // 100, 150 and a view from 40 to 100, cell 0 ends at 40 and cell 2 starts at 100, so only
        // cell 1 is chosen.
        first = static_cast<long>(std::upper_bound(begin + 1, positions_.end(), low) - (begin + 1));
        last = static_cast<long>(std::lower_bound(begin, begin + cellCount_, high) - begin) - 1;
    }

    // Leaving cells are recycled before arriving ones are built, so the data source can dequeue
    // them in the same pass.
    for (const RefPtr<TableViewCell>& cell : std::vector<RefPtr<TableViewCell>>(cellsInUse_)) {
        const long index = cell->getIndex();
        if (index < first || index > last) recycleCell(cell.get());
    }
    for (long index = first; index <= last; ++index)
        if (!indicesInUse_.contains(index)) updateCellAtIndex(index);
    refreshing_ = false;
}

void TableView::placeCell(TableViewCell* cell, long index) {
    // The erasures below may drop the last other reference to the cell.
    RefPtr<TableViewCell> keepAlive(cell);
    // A data source that hands back a cell the table still holds takes it from there.
    std::erase_if(spareCells_, [cell](const RefPtr<TableViewCell>& spare) { return spare.get() == cell; });
    auto held = std::find_if(cellsInUse_.begin(), cellsInUse_.end(),
                             [cell](const RefPtr<TableViewCell>& used) { return used.get() == cell; });
    if (held != cellsInUse_.end()) {
        // The old index has to be given up before setIndex overwrites it, or it would stay marked
        // as in use with no cell behind it.
        indicesInUse_.erase(cell->getIndex());
        cellsInUse_.erase(held);
    }

    cell->setIndex(index);
    // With a zero anchor the position is the cell's lower left corner, which is what cellOrigin
    // computes.
    cell->setAnchorPoint(Vec2());
    cell->setPosition(cellOrigin(index));
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent() != nullptr) cell->removeFromParent(false);
        if (container) container->addChild(cell);
    }
    // Inserting at the lower bound keeps cellsInUse_ sorted by index, which this search and
    // getCellsInUse rely on.
    auto at =
        std::lower_bound(cellsInUse_.begin(), cellsInUse_.end(), index,
                         [](const RefPtr<TableViewCell>& used, long i) { return used->getIndex() < i; });
    cellsInUse_.insert(at, RefPtr<TableViewCell>(cell));
    indicesInUse_.insert(index);
}

// The order matters: the delegate sees the cell while it still has its index and place, and the
// index leaves the set before reset() runs. Once the spares are full, the cell is not stored and
// lives on only if someone else holds it.
void TableView::recycleCell(TableViewCell* cell) {
    RefPtr<TableViewCell> keepAlive(cell);
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    indicesInUse_.erase(cell->getIndex());
    std::erase_if(cellsInUse_, [cell](const RefPtr<TableViewCell>& used) { return used.get() == cell; });
    cell->reset();
    if (spareCells_.size() < kMaxSpareCells) spareCells_.push_back(keepAlive);
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void TableView::recycleAllCells() {
    for (const RefPtr<TableViewCell>& cell : std::vector<RefPtr<TableViewCell>>(cellsInUse_))
        recycleCell(cell.get());
    indicesInUse_.clear();
}

TableViewCell* TableView::cellUnderWorldPoint(const Vec2& worldPoint) const {
    const Node* container = getContainer();
    if (container == nullptr) return nullptr;
    // Converting to container space accounts for the scroll position. A point past the last cell,
    // or on a row left empty, gives null.
    const long index = indexAtFillDistance(fillDistance(container->convertToNodeSpace(worldPoint)));
    return index < 0 ? nullptr : cellAtIndex(index);
}

void TableView::releaseTouchedCell() {
    // The member is emptied before the delegate runs, so a nested call finds no cell and the
    // unhighlight is not sent twice.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_.reset();
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the scroll view declines highlights nothing.
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    touchedCell_ = cellUnderWorldPoint(touch->getLocation());
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the touch counts as a drag the cell is let go, so lifting the finger later cannot
    // select it.
    if (touchedCell_ && isTouchMoved()) releaseTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isTouchTracked()) return;
    // The handler may close the screen that holds the table.
    RefPtr<TableView> keepAlive(this);
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_.reset();
    // The tap is decided before the base handler runs, while the state of the touch can still be
    // read. A cell that has lost its index no longer stands for a row and is not reported.
    const bool tap = cell && !isTouchMoved() && cell->getIndex() != TableViewCell::kNoIndex &&
                     touch != nullptr && getViewRect().containsPoint(touch->getLocation());
    ScrollView::onTouchEnded(touch, event);
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
    // Sent last, after the unhighlight; the delegate is tested again because the earlier call may
    // have changed it.
    if (tap && tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    releaseTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

void TableView::onExit() {
    // Leaving the scene in mid-touch still ends the highlight, and no tap is reported.
    releaseTouchedCell();
    ScrollView::onExit();
}

}  // namespace stage
