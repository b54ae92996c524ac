#pragma once
// The game's scrolling list: the engine's table view with a drag lock that makes
// it ignore finger moves.

#include "stage/media/TableView.h"

class ZQTabelView : public stage::TableView {
public:
    // Public so that `createObject` can build it; screens call `create`.
    ZQTabelView() = default;
    // The cells are laid out from the data source at once. Never null.
    static ZQTabelView* create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize);
    static ZQTabelView* create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize,
                               stage::Node* container);

    // With the drag lock on, a moving finger leaves the content offset alone.
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;

    virtual bool getNoDrag() const { return noDrag; }
    virtual void setNoDrag(bool on) { noDrag = on; }

private:
    bool noDrag = false;
};
