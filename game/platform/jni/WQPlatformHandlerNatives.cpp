// The native methods of com.kolt.wqlibs.WQPlatformHandler.
#include <jni.h>

#include "game/platform/PlatformHandler.h"

extern "C" {

// May arrive on any Java thread: PlatformHandler hands it to the main thread.
JNIEXPORT void JNICALL Java_com_kolt_wqlibs_WQPlatformHandler_rewardAdHandle(JNIEnv*, jclass, jboolean flag) {
    PlatformHandler::rewardAdFinished(flag != JNI_FALSE);
}

// The game never waits for an ad to be ready.
JNIEXPORT void JNICALL Java_com_kolt_wqlibs_WQPlatformHandler_interstitialAdReady(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_kolt_wqlibs_WQPlatformHandler_rewardAdReady(JNIEnv*, jclass) {}

}  // extern "C"
