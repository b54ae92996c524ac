#include "DesktopJava.h"

#include "screens/VantuExchange.h"
#include "stage/base/Log.h"
#include "stage/java/JniBridge.h"

#ifndef RUNNER_JAVA_CLASS_PATH
#define RUNNER_JAVA_CLASS_PATH ""
#endif

namespace host {
namespace {

constexpr const char* kTag = "jni";
constexpr const char* kHelperClass = "com/zq/common/ZQJniHelper";
constexpr const char* kPrizeClass = "com/vantu/prizeplatform/VantuPrizeInterface";

#if defined(RUNNER_HAVE_JNI)

void JNICALL nativeShowTips(JNIEnv* env, jclass /*type*/, jstring text) {
    if (text == nullptr) return;
    DesktopJava::get().tipShown(stage::JniBridge::toUtf8(env, text));
}

bool registerNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods, jint count) {
    jclass type = env->FindClass(className);
    if (type == nullptr) {
        env->ExceptionClear();
        STAGE_LOG_ERROR(kTag, "stand-in class %s not on the class path", className);
        return false;
    }
    const bool bound = env->RegisterNatives(type, methods, count) == JNI_OK;
    if (!bound) stage::JniBridge::clearException(env, "RegisterNatives");
    env->DeleteLocalRef(type);
    return bound;
}

#endif

}  // namespace

DesktopJava& DesktopJava::get() {
    // Never destroyed (nothing calls destroy), so Java threads may still call in at exit.
    return stage::LazySingleton<DesktopJava>::get();
}

void DesktopJava::reset() {
    get().setTipListener(nullptr);
}

std::string DesktopJava::defaultClassPath() {
    return RUNNER_JAVA_CLASS_PATH;
}

bool DesktopJava::start(const std::string& classPath) {
    if (started_) return true;
    if (!stage::JniBridge::get().startEmbeddedVM(classPath)) return false;
    started_ = bindNatives();
    return started_;
}

bool DesktopJava::bindNatives() {
#if defined(RUNNER_HAVE_JNI)
    JNIEnv* env = stage::JniBridge::get().getEnv();
    if (env == nullptr) return false;
    const JNINativeMethod helper[] = {
        {const_cast<char*>("nativeShowTips"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeShowTips)},
    };
    const JNINativeMethod prize[] = {
        {const_cast<char*>("onResult"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult)},
    };
    return registerNatives(env, kHelperClass, helper, 1) && registerNatives(env, kPrizeClass, prize, 1);
#else
    return false;
#endif
}

void DesktopJava::setTipListener(TipListener listener) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    tipListener_ = std::move(listener);
}

void DesktopJava::tipShown(const std::string& text) {
    TipListener listener;
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        listener = tipListener_;
    }
    if (listener) listener(text);
}

bool DesktopJava::setPrizeAnswer(int answer) {
#if defined(RUNNER_HAVE_JNI)
    if (!started_) return false;
    stage::JniMethodInfo info;
    if (!stage::JniBridge::get().getStaticMethodInfo(info, kPrizeClass, "setAnswer", "(I)V")) return false;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(answer));
    const bool set = !stage::JniBridge::clearException(info.env, "setAnswer");
    info.env->DeleteLocalRef(info.classID);
    return set;
#else
    (void)answer;
    return false;
#endif
}

}  // namespace host

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build of any program that may start the VM: the leak checker at
// exit can neither walk the VM threads' dynamic TLS (it reads garbage there and
// crashes) nor see the VM's own bookkeeping, which lives in memory it does not
// scan. Both are the VM's, not ours: skip that TLS, and forgive what the VM's
// allocator holds. Leaks of our code never pass through os::malloc.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\n";
}
#endif
