#include "app/ZQJniHelper.h"

#include "stage/java/JniBridge.h"

namespace {
constexpr const char* kHelperClass = "com/zq/common/ZQJniHelper";
constexpr const char* kShowTipsSignature = "(Ljava/lang/String;)V";
}  // namespace

void ZQJniHelper::showTipsInAndroid(const char* text) {
    if (text == nullptr) return;
    showTips(text);
}

void showTips(const char* text) {
    if (text == nullptr) return;
    // The bridge makes the Java string, calls, and drops the local reference; a
    // miss is its own log line and the game never learns of it.
    stage::JniBridge::get().callStaticVoidMethod(kHelperClass, "showTips", kShowTipsSignature, text);
}
