#pragma once
// One row (or column) of a table view: a plain node that knows which index it
// shows. The table keeps the cells it shows and recycles those that scroll out,
// so a data source can take one back with `TableView::dequeueCell`.

#include "stage/core/Node.h"

namespace stage {

class TableViewCell : public Node {
public:
    static constexpr long kNoIndex = -1;

    static TableViewCell* create();

    long getIndex() const { return index_; }
    void setIndex(long index) { index_ = index; }
    // Forgets the index; the table calls it when the cell scrolls out.
    void reset() { index_ = kNoIndex; }

private:
    long index_ = kNoIndex;
};

}  // namespace stage
