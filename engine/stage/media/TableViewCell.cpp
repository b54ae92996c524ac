/*
 * Builds cells through `createObject`; a new cell starts at `kNoIndex`.
 */
#include "stage/media/TableViewCell.h"

namespace stage {

TableViewCell* TableViewCell::create() {
    return createObject<TableViewCell>();
}

}  // namespace stage
