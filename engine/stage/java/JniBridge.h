#pragma once
// The game's door to the Java side: static Java methods looked up by class,
// name and signature and called on the calling thread's JNI environment. On the
// phone the Java VM comes with the library's load (JNI_OnLoad); on the desktop
// one VM is started in-process when libjvm is there. A process can only ever
// have one VM, so the bridge keeps it to the end and a reset never drops it.
// Without a VM (or without a JDK at build time) every call is a miss, logged
// once, that does nothing.
//
// The calls taking plain strings compile everywhere; the raw JNI part below is
// there only when the build has jni.h (RUNNER_HAVE_JNI).

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(RUNNER_HAVE_JNI)
#include <jni.h>
#endif

namespace stage {

template <class T>
class LazySingleton;

// A static call the game made, as a fake Java side sees it.
struct JavaCall {
    std::string className;  // with slashes: "com/zq/common/ZQJniHelper"
    std::string methodName;
    std::string signature;
    std::string text;  // standard UTF-8, as the game passed it
    std::optional<int> number;
};

#if defined(RUNNER_HAVE_JNI)
// A looked-up static method. `classID` is a local reference the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};
#endif

class JniBridge {
public:
    static constexpr const char* kStringSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kStringIntSignature = "(Ljava/lang/String;I)V";

    static JniBridge& get();
    // Forgets the fake Java side and the logged misses. The VM stays.
    static void reset();

    // Whether calls can reach a Java VM.
    bool hasJavaVM() const;

    // Starts the in-process VM of the desktop with this class path (once per
    // process; later calls, and a VM that already runs, are reused). False, logged
    // once, when libjvm cannot be loaded or the VM does not start; a failed start
    // is not retried, since a process cannot try twice.
    bool startEmbeddedVM(const std::string& classPath, const std::vector<std::string>& extraOptions = {});

    // A static void method taking (String), whose signature must be kStringSignature.
    // The text is standard UTF-8; it may hold NUL and 4-byte characters. True when
    // the method was found and returned normally; a miss or a Java exception is
    // logged (the exception cleared) and gives false.
    bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                              std::string_view text);
    // The same with (String, int), whose signature must be kStringIntSignature.
    bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                              std::string_view text, int number);

    // Tests of the game: while set, every call above goes to the fake instead
    // of Java and gets its answer (false = a missing class or method).
    using FakeJava = std::function<bool(const JavaCall&)>;
    void setFakeJava(FakeJava fake) { fake_ = std::move(fake); }

#if defined(RUNNER_HAVE_JNI)
    // The VM handed over by JNI_OnLoad.
    void setJavaVM(JavaVM* vm) {
        vm_.store(vm);
    }
    JavaVM* getJavaVM() const {
        return static_cast<JavaVM*>(vm_.load());
    }
    // The calling thread's environment; a thread the VM does not know yet is
    // attached (and detached again when it ends). Null without a VM.
    JNIEnv* getEnv();
    // A miss (class or method) is logged, its Java exception cleared, and false.
    bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                             const char* signature);
    // A local reference to a Java string of the UTF-8 text; null (exception
    // cleared, logged) only when the VM is out of memory.
    static jstring newStringUTF(JNIEnv* env, std::string_view utf8);
    // The Java string as standard UTF-8; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // Logs and clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* during);
#endif

private:
    friend class LazySingleton<JniBridge>;
    JniBridge() = default;
    bool checkSignature(const char* signature, const char* expected, const char* methodName) const;
    bool callWithText(const JavaCall& call);
    void reportNoJavaVM();

    FakeJava fake_;
    std::atomic<bool> noVMReported_{false};
    bool startFailed_ = false;
    // A JavaVM*, kept untyped so the class is the same with and without jni.h.
    std::atomic<void*> vm_{nullptr};
};

}  // namespace stage
