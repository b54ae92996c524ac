#include "app/ZQTabelView.h"

ZQTabelView* ZQTabelView::create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize) {
    return create(dataSource, viewSize, nullptr);
}

ZQTabelView* ZQTabelView::create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize,
                                 stage::Node* container) {
    // Never null: a bad view size is taken as 0 and logged by the engine, so the
    // initialiser cannot refuse, and the screens need a list either way.
    auto* table = stage::createObject<ZQTabelView>(&ZQTabelView::initWithViewSize, viewSize, container);
    table->noDrag = false;
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

void ZQTabelView::onTouchMoved(stage::Touch* touch, stage::Event* event) {
    if (noDrag) return;
    stage::TableView::onTouchMoved(touch, event);
}
