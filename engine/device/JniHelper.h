#pragma once
// Only built where <jni.h> is available (the cloudstep_jni target); the desktop
// game never includes it.
#include <jni.h>

#include <string>

namespace engine {

// A static Java method found by JniHelper. The class reference is a local
// reference: delete it (deleteLocalRefs) when the call is done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Calls into the Java side of the app.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment; a thread the JVM does not know is
    // attached (and detached again when it ends). nullptr without a JVM.
    static JNIEnv* getEnv();

    // Finds a static method. False (logged) when the JVM, the class or the
    // method is missing; the Java exception that says so is cleared.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static void deleteLocalRefs(JniMethodInfo& info);

    // Java string to UTF-8 (surrogate pairs joined); "" for null.
    static std::string jstring2string(JNIEnv* env, jstring text);
    // UTF-8 to a new Java string (local reference); bytes that are not UTF-8
    // become U+FFFD. nullptr only when the JVM is out of memory.
    static jstring newString(JNIEnv* env, const std::string& text);

    // True (logged, then cleared) when the last call left a Java exception.
    static bool checkException(JNIEnv* env, const char* what);
};

}  // namespace engine
