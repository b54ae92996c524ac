#pragma once
// The picture tips dialog of the lobby's guide: a message box holding a frame
// with the guide character, a picture that carries the message, and an OK
// button. A singleton from the first sharedZQTips until the application purges it.

#include "stage/base/LazySingleton.h"
#include "stage/base/Ref.h"
#include "stage/ui/MenuItem.h"

namespace stage {
class Node;
}

class ZQTips : public stage::Ref {
    // The one instance is made by the form.
    friend class stage::LazySingleton<ZQTips>;

public:
    static constexpr int kTipsTag = 91012;  // also the dialog's z-order on its parent

    static ZQTips* sharedZQTips() { return &stage::LazySingleton<ZQTips>::get(); }
    static void purgeSharedZQTips() { stage::LazySingleton<ZQTips>::destroy(); }

    // Opens the dialog on the parent at tag and z 91012. It stays until the OK
    // callback (the caller's) removes the child tagged 91012 from the parent.
    void showTips(const char* picture, stage::MenuCallback onOk, stage::Node* parent);

private:
    ZQTips() = default;
};
