// Entry point of the phone build's native library: remember the JVM and let
// the Java side answer the platform requests.
#include <jni.h>

#include <memory>

#include "engine/device/JniHelper.h"
#include "game/platform/PlatformHandler.h"
#include "game/platform/jni/JniPlatformHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    PlatformHandler::setHost(std::make_unique<JniPlatformHost>());
    return JNI_VERSION_1_6;
}
