// The platform bridge against a real JVM: the Java test double answers the
// switches and strings, lacks isGameEnable, and ends a reward ad on a Java
// thread.
#include <gtest/gtest.h>

#if defined(CLOUDSTEP_HAVE_JNI)
#include <dlfcn.h>
#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/JniHelper.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/platform/PlatformHandler.h"
#include "game/platform/jni/JniPlatformHost.h"
#include "game/shell/GameTeardown.h"

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

// One JVM for the process (a JVM cannot be created twice).
struct Jvm {
    // Null means no JVM: SetUp tests this field alone to decide whether to skip.
    JavaVM* vm = nullptr;
    // JNI ties an env to one thread, here the one that created the JVM, so the tests must use it
    // on that same thread.
    JNIEnv* env = nullptr;
    std::string failure;
};

// The static's initialiser runs once, so a failed start is remembered too: later calls get the
// same null vm and the same reason instead of a second attempt.
Jvm& startJvm() {
    static Jvm jvm = [] {
        Jvm j;
        if (!std::filesystem::exists(std::string(CLOUDSTEP_JNI_CLASSES) + "/com/kolt/wqlibs/WQPlatformHandler.class")) {
            j.failure = "the Java test double was not compiled (no javac?)";
            return j;
        }
        // The handle is never closed, because the JVM goes on running from this library until the
        // process ends.
        void* lib = dlopen(CLOUDSTEP_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            j.failure = std::string("cannot open ") + CLOUDSTEP_JVM_LIBRARY + ": " + dlerror();
            return j;
        }
        auto create = reinterpret_cast<CreateJavaVM>(dlsym(lib, "JNI_CreateJavaVM"));
        if (!create) {
            j.failure = "libjvm has no JNI_CreateJavaVM";
            return j;
        }
        std::string classPath = std::string("-Djava.class.path=") + CLOUDSTEP_JNI_CLASSES;
        // The first option points into classPath's own buffer, so that string must stay alive and
        // unchanged until create returns. -Xcheck:jni makes the JVM check the bridge's JNI calls,
        // and -Xrs cuts down its use of operating system signals.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the JVM does not know makes creation fail rather than being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        if (create(&j.vm, reinterpret_cast<void**>(&j.env), &args) != JNI_OK) {
            j.failure = "JNI_CreateJavaVM failed";
            j.vm = nullptr;
        }
        return j;
    }();
    return jvm;
}

// The exported native methods, found by their exact names and registered
// with the Java class's declarations (which fails on a wrong signature).
std::string registerNatives(JNIEnv* env) {
    struct Native {
        const char* symbol;
        const char* method;
        const char* signature;
    };
    const Native natives[] = {
        {"Java_com_kolt_wqlibs_WQPlatformHandler_rewardAdHandle", "rewardAdHandle", "(Z)V"},
        {"Java_com_kolt_wqlibs_WQPlatformHandler_interstitialAdReady", "interstitialAdReady", "()V"},
        {"Java_com_kolt_wqlibs_WQPlatformHandler_rewardAdReady", "rewardAdReady", "()V"},
    };
    jclass cls = env->FindClass(JniPlatformHost::kClassName);
    if (!cls) {
        env->ExceptionClear();
        return "class not found";
    }
    for (const Native& n : natives) {
        // RTLD_DEFAULT searches the symbols the running process exports, so a native that is
        // linked in but hidden comes back null here.
        void* fn = dlsym(RTLD_DEFAULT, n.symbol);
        if (!fn) return std::string("not exported: ") + n.symbol;
        JNINativeMethod method{const_cast<char*>(n.method), const_cast<char*>(n.signature), fn};
        // A name or signature the Java class does not declare leaves a NoSuchMethodError pending.
        // It is cleared because most JNI calls are not allowed while an exception is pending.
        if (env->RegisterNatives(cls, &method, 1) != JNI_OK) {
            env->ExceptionClear();
            return std::string("cannot register ") + n.method;
        }
    }
    env->DeleteLocalRef(cls);
    return {};
}

std::string callJavaString(JNIEnv* env, const char* method) {
    jclass cls = env->FindClass(JniPlatformHost::kClassName);
    jmethodID id = env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    // After an exception the returned reference must not be used, so it is replaced by null and
    // the delete below is skipped.
    if (engine::JniHelper::checkException(env, method)) text = nullptr;
    std::string out = engine::JniHelper::jstring2string(env, text);
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return out;
}

std::string lastToast(JNIEnv* env) {
    jclass cls = env->FindClass(JniPlatformHost::kClassName);
    jfieldID id = env->GetStaticFieldID(cls, "lastToast", "Ljava/lang/String;");
    auto text = static_cast<jstring>(env->GetStaticObjectField(cls, id));
    std::string out = engine::JniHelper::jstring2string(env, text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return out;
}

// The tests look at the gold and run a frame right after this, so the Java method must not return
// before the ad's result has been reported. ASSERT_FALSE needs a void function and leaves only
// this helper, not the calling test.
void finishRewardAdOnJavaThread(JNIEnv* env, bool completed) {
    jclass cls = env->FindClass(JniPlatformHost::kClassName);
    jmethodID id = env->GetStaticMethodID(cls, "finishRewardAdOnThread", "(Z)V");
    env->CallStaticVoidMethod(cls, id, completed ? JNI_TRUE : JNI_FALSE);
    ASSERT_FALSE(engine::JniHelper::checkException(env, "finishRewardAdOnThread"));
    env->DeleteLocalRef(cls);
}

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        Jvm& jvm = startJvm();
        // Skipping leaves SetUp and the test body does not run, but TearDown still does, with env_
        // null and dir_ empty.
        if (!jvm.vm) GTEST_SKIP() << "no JVM: " << jvm.failure;
        env_ = jvm.env;
        // Registered once per process, by the first test to get here; a failure text is kept and
        // fails the later tests as well.
        static const std::string registered = registerNatives(env_);
        ASSERT_EQ(registered, "");
        engine::JniHelper::setJavaVM(jvm.vm);
        PlatformHandler::setHost(std::make_unique<JniPlatformHost>());

        // The process id keeps test programs running at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("cloudstep_jni_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The settings store lives in the test's folder, also after a reset.
        engine::FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        engine::UserDefault::resetInstance();
        releaseGameSingletons();
        // The toasts are compared with English text, which would otherwise depend on the machine's
        // language.
        engine::setCurrentLanguageOverride("en");
        engine::FileUtils::getInstance()->addSearchPath(CLOUDSTEP_TEST_DATA);
    }

    void TearDown() override {
        PlatformHandler::setHost(nullptr);
        // Released while the writable path still points at the test's folder, so anything written
        // on the way out lands in what is deleted last.
        releaseGameSingletons();
        engine::FileUtils::getInstance()->clearSearchPaths();
        engine::setCurrentLanguageOverride("");
        engine::UserDefault::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    JNIEnv* env_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(JniBridge, SwitchesAndStringsComeFromJavaWithDefaultsForMissingMethods) {
    EXPECT_TRUE(PlatformHandler::isShowSplashScene());
    EXPECT_TRUE(PlatformHandler::isShowMoreGameBtn());
    EXPECT_FALSE(PlatformHandler::isShowAboutBtn());
    // The double has no isGameEnable: free gold is shown anyway.
    EXPECT_TRUE(PlatformHandler::isShowFreeGoldBtn());
    EXPECT_TRUE(PlatformHandler::hasRewardAds()) << "the phone keeps its ads";
    // The last character is U+1F600, four bytes in UTF-8. Java holds it as the surrogate pair D83D
    // DE00, which JNI's modified UTF-8 writes as two groups of three bytes, so a bridge that
    // passed those bytes on unconverted would fail here and in the toast below.
    EXPECT_EQ(PlatformHandler::getGameAgeStr(), "适龄提示 12+ \xF0\x9F\x98\x80");
    EXPECT_EQ(PlatformHandler::getCopyrightStr(), "");  // a null Java string

    PlatformHandler::showToast("金币 +500 \xF0\x9F\x98\x80");
    EXPECT_EQ(lastToast(env_), "金币 +500 \xF0\x9F\x98\x80");
    PlatformHandler::showExitView();
    PlatformHandler::showMoreGame();
    PlatformHandler::showAbout();
    PlatformHandler::showInterstitialAd();
    PlatformHandler::showRewardAd();
    // The list must match in full and in order, so adding, dropping or moving a call above changes
    // it. isShowFreeGoldBtn and hasRewardAds leave no entry, and getCopyrightStr shows up as
    // getRegistrationNum.
    EXPECT_EQ(callJavaString(env_, "joinedCalls"),
              "isShowSplashScene,isShowMoreGameBtn,isShowAboutBtn,getGameAgeStr,getRegistrationNum,showToast,"
              "showExitView,showMoreGame,showAbout,showInterstitialAd,showRewardAd");
}

TEST_F(JniBridge, RewardFromAJavaThreadIsGrantedAndSavedOnTheMainThread) {
    const int before = GameData::getInstance()->getPlayerGold();

    finishRewardAdOnJavaThread(env_, true);
    // Not yet: the reward waits for the main thread's next frame.
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), before);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), before + 500);
    EXPECT_EQ(lastToast(env_), "You got 500 gold!");

    // Saved: a fresh read of the store sees it.
    GameData::releaseInstance();
    // Dropping GameData alone would not do: the store object still in memory could answer for a
    // value that was never written.
    engine::UserDefault::resetInstance();
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), before + 500);

    // Unchanged gold alone would also pass if the report got lost; the new toast shows that it
    // arrived and was handled as unfinished.
    finishRewardAdOnJavaThread(env_, false);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), before + 500);
    EXPECT_EQ(lastToast(env_), "The ad did not finish.");
}

}  // namespace

#else

// Keeps the suite's name in a build without JNI, so the run reports a skip with its reason instead
// of having no such test.
TEST(JniBridge, NeedsAJdk) { GTEST_SKIP() << "built without a JDK's jni.h (cloudstep_jni)"; }

#endif
