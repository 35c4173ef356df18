package com.kolt.wqlibs;

import java.util.ArrayList;
import java.util.List;

/**
 * The Java side as the desktop JNI test sees it: fixed answers, a record of
 * what the game asked for, and a reward ad that ends on a thread of its own.
 * It deliberately has no isGameEnable, so the game's default is used.
 */
public final class WQPlatformHandler {

    public static final List<String> calls = new ArrayList<>();
    public static volatile String lastToast;

    private WQPlatformHandler() {}

    public static synchronized boolean isShowSplashScene() {
        calls.add("isShowSplashScene");
        return true;
    }

    public static synchronized String getGameAgeStr() {
        calls.add("getGameAgeStr");
        return "适龄提示 12+ \uD83D\uDE00";  // CJK and a character beyond the BMP
    }

    public static synchronized String getRegistrationNum() {
        calls.add("getRegistrationNum");
        return null;
    }

    public static synchronized void showToast(String text) {
        calls.add("showToast");
        lastToast = text;
    }

    public static synchronized void showExitView() {
        calls.add("showExitView");
    }

    public static synchronized boolean isShowMoreGameBtn() {
        calls.add("isShowMoreGameBtn");
        return true;
    }

    public static synchronized void showMoreGame() {
        calls.add("showMoreGame");
    }

    public static synchronized boolean isShowAboutBtn() {
        calls.add("isShowAboutBtn");
        return false;
    }

    public static synchronized void showAbout() {
        calls.add("showAbout");
    }

    public static synchronized void showInterstitialAd() {
        calls.add("showInterstitialAd");
    }

    public static synchronized void showRewardAd() {
        calls.add("showRewardAd");
    }

    /** Ends a reward ad from a thread that is not the game's, and waits for it. */
    public static void finishRewardAdOnThread(final boolean completed) throws InterruptedException {
        Thread adThread = new Thread(() -> rewardAdHandle(completed), "ad-thread");
        adThread.start();
        adThread.join();
    }

    public static synchronized String joinedCalls() {
        return String.join(",", calls);
    }

    public static native void rewardAdHandle(boolean completed);

    public static native void interstitialAdReady();

    public static native void rewardAdReady();
}
