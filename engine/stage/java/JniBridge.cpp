/*
 * Carries calls from native code to static Java methods that take a string, with or without an
 * int. A call is first checked against the signature its arguments fit, then goes to the fake if
 * one is set, otherwise through `getEnv`, the method lookup and the string conversion into the VM.
 * The VM has to be known beforehand, through `setJavaVM` or `startEmbeddedVM`; without one a call
 * returns false and the warning about it is logged once. A Java exception raised by a call is
 * cleared and logged, and the caller sees it as false.
 */
#include "stage/java/JniBridge.h"

#include <cstdlib>
#include <cstring>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/java/ModifiedUtf8.h"

#if defined(RUNNER_HAVE_JNI) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace stage {
namespace {

constexpr const char* kTag = "jni";

#if defined(RUNNER_HAVE_JNI)

// Detaches, when a thread ends, the VM attachment that `getEnv` made for it;
// threads the VM attached itself are left alone.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread, because an attachment belongs to the thread that made it. It stays null, and its
// destructor idle, unless `getEnv` attached this thread.
thread_local ThreadAttachment threadAttachment;

// Must be entered with no exception pending, since JNI forbids lookups and calls while one is;
// `clearException` clears it first. If `toString` throws in its turn, that exception is cleared
// too and the text stays "?".
std::string describeThrowable(JNIEnv* env, jthrowable thrown) {
    jclass objectClass = env->FindClass("java/lang/Object");
    if (objectClass == nullptr) {
        env->ExceptionClear();
        return "?";
    }
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    std::string text = "?";
    if (toString != nullptr) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            text = JniBridge::toUtf8(env, description);
        }
        if (description) env->DeleteLocalRef(description);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(objectClass);
    return text;
}

#if !defined(__ANDROID__)
using CreateJavaVMFunction = jint (*)(JavaVM**, void**, void*);
using CreatedJavaVMsFunction = jint (*)(JavaVM**, jsize, jsize*);

// `openJvmLibrary` returns either both pointers or neither, so its caller need only test `create`.
struct JvmLibrary {
    CreateJavaVMFunction create = nullptr;
    CreatedJavaVMsFunction created = nullptr;
};

// libjvm is opened here rather than linked, so that only a process that starts
// a VM loads it, and a machine without one still runs everything else.
JvmLibrary openJvmLibrary(std::string& failures) {
    // Tried in this order: the path fixed at build time, the one under JAVA_HOME, then the bare
    // name, which leaves the search to the dynamic loader. The first library with both entry
    // points wins, and the reasons for the others gather in `failures`, parted by "; ".
    std::vector<std::string> candidates;
#if defined(RUNNER_JVM_LIBRARY)
    candidates.emplace_back(RUNNER_JVM_LIBRARY);
#endif
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0')
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.emplace_back("libjvm.so");
    for (const std::string& path : candidates) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (handle == nullptr) {
            // Read once into a variable: `dlerror` clears its message, so a second call would
            // return null.
            const char* why = dlerror();
            failures += (failures.empty() ? "" : "; ") + std::string(why ? why : path.c_str());
            continue;
        }
        JvmLibrary library;
        library.create = reinterpret_cast<CreateJavaVMFunction>(dlsym(handle, "JNI_CreateJavaVM"));
        library.created = reinterpret_cast<CreatedJavaVMsFunction>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
        if (library.create != nullptr && library.created != nullptr) return library;
        failures += (failures.empty() ? "" : "; ") + path + " has no JNI entry points";
    }
    return {};
}

std::vector<std::string> embeddedOptions(const std::string& classPath,
                                         const std::vector<std::string>& extra) {
    std::vector<std::string> options = {
        "-Djava.class.path=" + classPath,
        "-Djava.awt.headless=true",
        "-Xrs",              // Ctrl-C and the other process signals stay the host's
        "-XX:-UsePerfData",  // no statistics files left in /tmp
        "-XX:+UseSerialGC",  // the stand-ins need no more than one collector thread
        "-XX:TieredStopAtLevel=1",
        "-Xmx64m",
    };
    // Extra options go last because HotSpot lets the later of two equal settings win: an extra
    // "-Xmx128m" overrides the 64 MB above.
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}
#endif  // !__ANDROID__

#endif  // RUNNER_HAVE_JNI

}  // namespace

JniBridge& JniBridge::get() {
    // Never destroyed: a Java thread calling in at exit never meets a dead bridge.
    return LazySingleton<JniBridge>::get();
}

// Removes the fake and lets the missing-VM warning appear again. The VM and a failed start belong
// to the process, so both outlast a reset.
void JniBridge::reset() {
    JniBridge& bridge = get();
    bridge.fake_ = nullptr;
    bridge.noVMReported_ = false;
}

bool JniBridge::hasJavaVM() const {
    return vm_.load() != nullptr;
}

void JniBridge::reportNoJavaVM() {
    // `exchange` returns the old value, so of several threads arriving together exactly one logs.
    if (!noVMReported_.exchange(true)) STAGE_LOG_WARN(kTag, "no Java VM: calls to Java do nothing");
}

// True means that a VM is available, not that this call made it. With a VM already set or found in
// the process, the class path and the options are not applied.
bool JniBridge::startEmbeddedVM(const std::string& classPath, const std::vector<std::string>& extraOptions) {
#if defined(RUNNER_HAVE_JNI) && !defined(__ANDROID__)
    if (hasJavaVM()) return true;
    if (startFailed_) return false;
    startFailed_ = true;  // cleared below on success; a process cannot try twice

    std::string failures;
    const JvmLibrary library = openJvmLibrary(failures);
    if (library.create == nullptr) {
        STAGE_LOG_WARN(kTag, "no libjvm (%s): calls to Java do nothing", failures.c_str());
        // The warning just logged stands in for the one from `reportNoJavaVM`, so later calls stay
        // quiet.
        noVMReported_ = true;
        return false;
    }

    // A process can hold one VM, so one that was created elsewhere is adopted instead of starting
    // a second, which would fail.
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (library.created(&existing, 1, &count) == JNI_OK && count > 0) {
        setJavaVM(existing);
        startFailed_ = false;
        return true;
    }

    const std::vector<std::string> options = embeddedOptions(classPath, extraOptions);
    // These entries point into the strings of `options`, which must stay alive and unchanged until
    // `create` returns.
    std::vector<JavaVMOption> vmOptions(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(options[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // The VM attaches the creating thread itself, so `getEnv` later finds it attached and records
    // nothing to detach.
    const jint result = library.create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK || vm == nullptr) {
        STAGE_LOG_ERROR(kTag, "the Java VM did not start (error %d): calls to Java do nothing",
                        static_cast<int>(result));
        noVMReported_ = true;
        return false;
    }
    setJavaVM(vm);
    startFailed_ = false;
    STAGE_LOG_INFO(kTag, "Java VM started with class path %s", classPath.c_str());
    return true;
#else
    (void)classPath;
    (void)extraOptions;
    reportNoJavaVM();
    return false;
#endif
}

// Compares the whole text, so a different return type fails as well, and so does a null signature.
// The check comes before the fake is tried, so a wrong signature is refused with or without a VM.
bool JniBridge::checkSignature(const char* signature, const char* expected, const char* methodName) const {
    if (signature != nullptr && std::strcmp(signature, expected) == 0) return true;
    // Calling a method through the wrong argument list would read garbage in Java.
    STAGE_LOG_ERROR(kTag, "%s: signature %s does not fit the arguments %s", methodName,
                    signature ? signature : "(null)", expected);
    return false;
}

bool JniBridge::callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     std::string_view text) {
    if (className == nullptr || methodName == nullptr) {
        STAGE_LOG_ERROR(kTag, "a static call without a class or method name");
        return false;
    }
    if (!checkSignature(signature, kStringSignature, methodName)) return false;
    // The empty number selects the call with the string alone. `callWithText` tests whether a
    // number is present, not its value, so 0 is still passed on.
    return callWithText(JavaCall{className, methodName, signature, std::string(text), std::nullopt});
}

bool JniBridge::callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     std::string_view text, int number) {
    if (className == nullptr || methodName == nullptr) {
        STAGE_LOG_ERROR(kTag, "a static call without a class or method name");
        return false;
    }
    if (!checkSignature(signature, kStringIntSignature, methodName)) return false;
    return callWithText(JavaCall{className, methodName, signature, std::string(text), number});
}

// True from the VM path means the method was found, the string was made and the call ended without
// an exception. With a fake set, its answer is returned and no VM is needed.
bool JniBridge::callWithText(const JavaCall& call) {
    if (fake_) {
        const FakeJava fake = fake_;  // the fake may replace itself
        return fake(call);
    }
#if defined(RUNNER_HAVE_JNI)
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, call.className.c_str(), call.methodName.c_str(), call.signature.c_str()))
        return false;
    bool called = false;
    if (jstring text = newStringUTF(info.env, call.text)) {
        if (call.number)
            info.env->CallStaticVoidMethod(info.classID, info.methodID, text,
                                           static_cast<jint>(*call.number));
        else
            info.env->CallStaticVoidMethod(info.classID, info.methodID, text);
        // A void call has no result, so a pending exception is the only sign that it failed. It
        // has to be cleared before further JNI calls are made.
        called = !clearException(info.env, call.methodName.c_str());
        info.env->DeleteLocalRef(text);
    }
    // Local references are otherwise freed when native code returns to Java, which a thread
    // attached from the native side may not do until it ends; without the deletes they would pile
    // up with each call.
    info.env->DeleteLocalRef(info.classID);
    return called;
#else
    reportNoJavaVM();
    return false;
#endif
}

#if defined(RUNNER_HAVE_JNI)

// A JNIEnv is valid only on its own thread, so it is asked for on each call and must not be stored
// or handed to another thread. The first call on a native thread attaches it; later ones return at
// the JNI_OK test.
JNIEnv* JniBridge::getEnv() {
    JavaVM* vm = getJavaVM();
    if (vm == nullptr) {
        reportNoJavaVM();
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        STAGE_LOG_ERROR(kTag, "the Java VM refuses JNI 1.6 (error %d)", static_cast<int>(state));
        return nullptr;
    }
    JavaVMAttachArgs attach{};
    attach.version = JNI_VERSION_1_6;
    attach.name = const_cast<char*>("native");
    attach.group = nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**, hence the
    // two forms.
    const jint attached = vm->AttachCurrentThread(&env, &attach);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach);
#endif
    if (attached != JNI_OK || env == nullptr) {
        STAGE_LOG_ERROR(kTag, "cannot attach the thread to the Java VM (error %d)",
                        static_cast<int>(attached));
        return nullptr;
    }
    // Recorded only after this call made the attachment, so the thread's exit undoes that and no
    // attachment made by others.
    threadAttachment.vm = vm;
    return env;
}

// On success the caller owns `info.classID`, a local reference for this thread, and has to delete
// it. On failure `info` is left empty and there is nothing to release.
bool JniBridge::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    info = JniMethodInfo{};
    if (className == nullptr || methodName == nullptr || signature == nullptr) {
        STAGE_LOG_ERROR(kTag, "a method lookup without a class, name or signature");
        return false;
    }
    JNIEnv* env = getEnv();
    if (env == nullptr) return false;
    jclass classID = env->FindClass(className);
    if (classID == nullptr) {
        // A failed lookup leaves a Java exception pending, which would make the next JNI call on
        // this thread invalid.
        env->ExceptionClear();
        STAGE_LOG_WARN(kTag, "Java class %s not found", className);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (methodID == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        STAGE_LOG_WARN(kTag, "static method %s.%s %s not found", className, methodName, signature);
        return false;
    }
    info = JniMethodInfo{env, classID, methodID};
    return true;
}

// JNI expects modified UTF-8 ended by a zero byte. There a NUL inside the text is the two bytes C0
// 80, and a character above U+FFFF is a surrogate pair of three bytes each, so U+1F600 takes six
// bytes instead of four. The caller deletes the returned local reference; null means failure, with
// the exception already cleared.
jstring JniBridge::newStringUTF(JNIEnv* env, std::string_view utf8) {
    if (env == nullptr) return nullptr;
    const std::string modified = toModifiedUtf8(utf8);
    jstring text = env->NewStringUTF(modified.c_str());
    if (text == nullptr) clearException(env, "NewStringUTF");
    return text;
}

std::string JniBridge::toUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        clearException(env, "GetStringUTFChars");
        return {};
    }
    // The length counts bytes of modified UTF-8, not characters. The view points into the VM's
    // buffer, so the text is converted before that buffer is released.
    const auto length = static_cast<std::size_t>(env->GetStringUTFLength(text));
    std::string utf8 = fromModifiedUtf8(std::string_view(chars, length));
    env->ReleaseStringUTFChars(text, chars);
    return utf8;
}

// Returns true when an exception was pending, so callers read true as failure. The throwable is
// fetched before the clear, which would lose it, and described after, since `toString` cannot be
// called while it is pending.
bool JniBridge::clearException(JNIEnv* env, const char* during) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const std::string description = thrown ? describeThrowable(env, thrown) : std::string("?");
    if (thrown) env->DeleteLocalRef(thrown);
    STAGE_LOG_WARN(kTag, "Java exception in %s: %s", during ? during : "a call", description.c_str());
    return true;
}

#endif  // RUNNER_HAVE_JNI

}  // namespace stage
