/*
 * Answers the platform requests by calling static Java methods, found by name and signature. Each
 * request builds a Call, which looks the method up and holds what JNI needs; the request tests
 * found, makes the call, checks for an exception, and leaves the cleanup to the destructor of
 * Call. A failed lookup or an exception gives false, an empty string or no effect, except for free
 * gold, where the answer is then true.
 */
#include "game/platform/jni/JniPlatformHost.h"

#include "engine/device/JniHelper.h"

namespace {

using engine::JniHelper;
using engine::JniMethodInfo;

// Deletes the class reference and the argument when the call is done.
struct Call {
    JniMethodInfo info;
    jstring argument = nullptr;
    // True only when the call can be made: the method was found and, for the form with text, the
    // Java string exists too.
    bool found = false;

    Call(const char* method, const char* signature) {
        found = JniHelper::getStaticMethodInfo(info, JniPlatformHost::kClassName, method, signature);
    }
    // The lookup has to come first, since creating the string needs the environment it fills in.
    // If the string cannot be made, found falls back to false and the caller skips the Java call.
    Call(const char* method, const char* signature, const std::string& text) : Call(method, signature) {
        if (found) {
            argument = JniHelper::newString(info.env, text);
            found = argument != nullptr;
        }
    }
    // The argument is set only after a successful lookup, so info.env is valid whenever there is
    // one to delete. It is released before info itself is handed over for cleanup.
    ~Call() {
        if (argument) info.env->DeleteLocalRef(argument);
        JniHelper::deleteLocalRefs(info);
    }
    // A copy would release the same local references a second time.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

bool callBool(const char* method, bool fallback) {
    Call call(method, "()Z");
    if (!call.found) return fallback;
    const jboolean result = call.info.env->CallStaticBooleanMethod(call.info.classID, call.info.methodID);
    // The return value means nothing while an exception is pending, so this test comes before the
    // result is read.
    if (JniHelper::checkException(call.info.env, method)) return fallback;
    return result != JNI_FALSE;
}

std::string callString(const char* method) {
    Call call(method, "()Ljava/lang/String;");
    if (!call.found) return {};
    auto text = static_cast<jstring>(call.info.env->CallStaticObjectMethod(call.info.classID, call.info.methodID));
    if (JniHelper::checkException(call.info.env, method)) return {};
    std::string out = JniHelper::jstring2string(call.info.env, text);
    // This reference is not part of Call, so it needs its own release. The Java method may return
    // null, which leaves nothing to delete.
    if (text) call.info.env->DeleteLocalRef(text);
    return out;
}

void callVoid(const char* method) {
    Call call(method, "()V");
    if (!call.found) return;
    call.info.env->CallStaticVoidMethod(call.info.classID, call.info.methodID);
    JniHelper::checkException(call.info.env, method);
}

}  // namespace

bool JniPlatformHost::isShowSplashScene() { return callBool("isShowSplashScene", false); }
std::string JniPlatformHost::getGameAgeStr() { return callString("getGameAgeStr"); }
// The Java method has a different name from the C++ one; the string must match the Java side or
// the lookup fails and the text is empty.
std::string JniPlatformHost::getCopyrightStr() { return callString("getRegistrationNum"); }

void JniPlatformHost::showToast(const std::string& text) {
    Call call("showToast", "(Ljava/lang/String;)V", text);
    if (!call.found) return;
    call.info.env->CallStaticVoidMethod(call.info.classID, call.info.methodID, call.argument);
    JniHelper::checkException(call.info.env, "showToast");
}

void JniPlatformHost::showExitView() { callVoid("showExitView"); }
bool JniPlatformHost::isShowMoreGameBtn() { return callBool("isShowMoreGameBtn", false); }
void JniPlatformHost::showMoreGame() { callVoid("showMoreGame"); }
bool JniPlatformHost::isShowAboutBtn() { return callBool("isShowAboutBtn", false); }
void JniPlatformHost::showAbout() { callVoid("showAbout"); }

bool JniPlatformHost::isShowFreeGoldBtn() {
    // Unlike the other switches, free gold is shown when the Java side cannot say.
    Call call("isGameEnable", "(Ljava/lang/String;)Z", kFreeGoldFeature);
    // callBool takes no argument for the Java method, so its steps are repeated here with the
    // feature name passed along.
    if (!call.found) return true;
    const jboolean result = call.info.env->CallStaticBooleanMethod(call.info.classID, call.info.methodID, call.argument);
    if (JniHelper::checkException(call.info.env, "isGameEnable")) return true;
    return result != JNI_FALSE;
}

void JniPlatformHost::showInterstitialAd() { callVoid("showInterstitialAd"); }
void JniPlatformHost::showRewardAd() { callVoid("showRewardAd"); }
