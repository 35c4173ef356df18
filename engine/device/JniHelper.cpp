/*
 * Connects C++ to the Java side: it stores the process's JavaVM, hands each thread its JNIEnv,
 * looks up static methods and converts strings between UTF-8 and Java's UTF-16. setJavaVM has to
 * run first, since getEnv gives nullptr until then and getStaticMethodInfo fails with it. A caller
 * fills a JniMethodInfo, makes its call through info.env, tests the outcome with checkException
 * and ends with deleteLocalRefs, all on one thread, because a JNIEnv and local references belong
 * to the thread that got them.
 */
#include "engine/device/JniHelper.h"

#include <atomic>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Atomic, as setJavaVM and getEnv may run on different threads.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that getEnv did not attach, so the destructor leaves those attached.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// One code point from UTF-8 at text[i]; advances i. Malformed input gives U+FFFD.
uint32_t nextCodePoint(const std::string& text, size_t& i) {
    // Where char is signed, a byte such as 0xE4 would be negative and fail the range tests.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    // min is the smallest code point that needs this many bytes; it catches overlong forms: C0 80
    // decodes to 0, below 0x80.
    uint32_t c = 0, min = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte or an impossible lead uses up one byte, so the loop in
        // newString still moves on.
        ++i;
        return 0xFFFD;
    }
    size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        if (k >= text.size() || (byte(k) & 0xC0) != 0x80) {
            // The offending byte is not consumed, as it may start the next character: E4 41 gives
            // U+FFFD, then "A".
            i = k;
            return 0xFFFD;
        }
        // Six bits per continuation byte: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        c = (c << 6) | (byte(k) & 0x3F);
    }
    i = k;
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* JniHelper::getJavaVM() { return g_vm; }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Already attached by someone else, so nothing is recorded for detaching.
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("JniHelper: the JVM does not offer JNI 1.6 (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JniHelper: could not attach the thread to the JVM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

bool JniHelper::checkException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    log("JniHelper: Java exception in %s", what);
    // Must come before ExceptionClear, which removes the exception it prints.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Cleared first, so that after a failure deleteLocalRefs finds nothing to delete.
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) {
        log("JniHelper: no JVM for %s.%s", className, methodName);
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls || env->ExceptionCheck()) {
        // The pending exception has to go before other JNI calls are made.
        env->ExceptionClear();
        log("JniHelper: class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

void JniHelper::deleteLocalRefs(JniMethodInfo& info) {
    if (info.env && info.classID) info.env->DeleteLocalRef(info.classID);
    // Makes a second call harmless. A jmethodID is not a reference and needs no release.
    info.classID = nullptr;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    std::string out;
    if (!env || !text) return out;
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return out;
    }
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        uint32_t c = chars[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // Not NewStringUTF: it wants modified UTF-8, which differs for NUL and for
    // characters beyond the BMP.
    std::vector<jchar> units;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = nextCodePoint(text, i);
        if (c >= 0x10000) {
            // The reverse of jstring2string: 0x1F600 less 0x10000 is 0xF600, which splits into
            // 0x3D and 0x200, so D83D DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
    }
    jstring result = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (checkException(env, "NewString")) return nullptr;
    return result;
}

}  // namespace engine
