#include "app/ZQTabelView.h"

ZQTabelView* ZQTabelView::create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize) {
    return create(dataSource, viewSize, nullptr);
}

ZQTabelView* ZQTabelView::create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize,
                                 stage::Node* container) {
    auto* table = new ZQTabelView();
    // Its result is not examined: a bad view size is taken as 0 and logged by the
    // engine, and the screens need a list either way.
    table->initWithViewSize(viewSize, container);
    table->noDrag = false;
    table->autorelease();
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

void ZQTabelView::onTouchMoved(stage::Touch* touch, stage::Event* event) {
    if (noDrag) return;
    stage::TableView::onTouchMoved(touch, event);
}
