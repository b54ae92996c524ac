/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "app/ZQTableViewDelegate.h"

ZQTableViewDelegate::~ZQTableViewDelegate() = default;
