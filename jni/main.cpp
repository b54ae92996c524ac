// The game's native entry. The Java VM arrives with the library's load; the
// engine's start-up (NativeLifecycle.cpp) calls nativeAppInit once, on the GL
// thread, before any lifecycle callback.

#include <jni.h>

#include <string>

#include "GameEntry.h"
#include "stage/base/Log.h"
#include "stage/java/JniBridge.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace {

#if defined(__ANDROID__)
int androidPriority(stage::LogLevel level) {
    switch (level) {
        case stage::LogLevel::Debug:
            return ANDROID_LOG_DEBUG;
        case stage::LogLevel::Info:
            return ANDROID_LOG_INFO;
        case stage::LogLevel::Warning:
            return ANDROID_LOG_WARN;
        case stage::LogLevel::Error:
            return ANDROID_LOG_ERROR;
    }
    return ANDROID_LOG_DEFAULT;
}

void logToAndroid(stage::LogLevel level, const std::string& tag, const std::string& text) {
    __android_log_print(androidPriority(level), tag.c_str(), "%s", text.c_str());
}
#endif

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
#if defined(__ANDROID__)
    stage::setLogSink(logToAndroid);
#endif
    stage::JniBridge::get().setJavaVM(vm);
    return JNI_VERSION_1_6;
}

void nativeAppInit(JNIEnv* /*env*/, jobject /*activity*/) {
    STAGE_LOG_DEBUG("main", "%s", __func__);
    // The application registers itself with the engine and lives to the end of
    // the process; nobody deletes it.
    createGameApplication();
}
