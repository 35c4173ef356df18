package com.kolt.wqlibs;

/**
 * What the native game asks of the Android side, and the three callbacks it
 * exports. The app's activity installs a {@link Delegate} that does the Android
 * work (ads, toasts, dialogs, pages); without one, every switch answers as the
 * native side's defaults do.
 */
public final class WQPlatformHandler {

    /** The Android side's answers; implemented by the app's activity. */
    public interface Delegate {
        boolean isShowSplashScene();
        String getGameAgeStr();
        String getRegistrationNum();
        void showToast(String text);
        void showExitView();
        boolean isShowMoreGameBtn();
        void showMoreGame();
        boolean isShowAboutBtn();
        void showAbout();
        boolean isGameEnable(String feature);
        void showInterstitialAd();
        void showRewardAd();
        /** Runs a task on the game's GL thread (GLSurfaceView.queueEvent). */
        void runOnGameThread(Runnable task);
    }

    private static volatile Delegate delegate;

    private WQPlatformHandler() {}

    public static void setDelegate(Delegate d) {
        delegate = d;
    }

    // ---- Called by the native game ------------------------------------------

    public static boolean isShowSplashScene() {
        Delegate d = delegate;
        return d != null && d.isShowSplashScene();
    }

    public static String getGameAgeStr() {
        Delegate d = delegate;
        return d == null ? null : d.getGameAgeStr();
    }

    public static String getRegistrationNum() {
        Delegate d = delegate;
        return d == null ? null : d.getRegistrationNum();
    }

    public static void showToast(String text) {
        Delegate d = delegate;
        if (d != null) d.showToast(text);
    }

    public static void showExitView() {
        Delegate d = delegate;
        if (d != null) d.showExitView();
    }

    public static boolean isShowMoreGameBtn() {
        Delegate d = delegate;
        return d != null && d.isShowMoreGameBtn();
    }

    public static void showMoreGame() {
        Delegate d = delegate;
        if (d != null) d.showMoreGame();
    }

    public static boolean isShowAboutBtn() {
        Delegate d = delegate;
        return d != null && d.isShowAboutBtn();
    }

    public static void showAbout() {
        Delegate d = delegate;
        if (d != null) d.showAbout();
    }

    public static boolean isGameEnable(String feature) {
        Delegate d = delegate;
        return d == null || d.isGameEnable(feature);
    }

    public static void showInterstitialAd() {
        Delegate d = delegate;
        if (d != null) d.showInterstitialAd();
    }

    public static void showRewardAd() {
        Delegate d = delegate;
        if (d != null) d.showRewardAd();
    }

    // ---- Called by the ad code of the app ------------------------------------

    /** The end of a reward ad: watched to the end or not. */
    public static void onRewardAdFinished(final boolean completed) {
        Delegate d = delegate;
        if (d != null) {
            d.runOnGameThread(() -> rewardAdHandle(completed));
        } else {
            rewardAdHandle(completed);  // the native side hands it to its own thread too
        }
    }

    // ---- Exported by the native game -----------------------------------------

    public static native void rewardAdHandle(boolean completed);

    public static native void interstitialAdReady();

    public static native void rewardAdReady();
}
