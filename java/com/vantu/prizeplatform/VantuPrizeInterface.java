package com.vantu.prizeplatform;

/**
 * The desktop's stand-in for the prize platform. It asks nobody for a code: every
 * redemption is answered at once, on the calling thread, with the configured
 * result (the system property "runner.prize.answer" or {@link #setAnswer}, default 1).
 */
public final class VantuPrizeInterface {
    private static volatile int answer = Integer.getInteger("runner.prize.answer", 1);
    private static volatile String lastTitle = "";
    private static volatile int lastKind = -1;
    private static volatile int requests = 0;

    private VantuPrizeInterface() {}

    public static void setAnswer(int value) {
        answer = value;
    }

    public static synchronized void gottaGift(String title, int kind) {
        lastTitle = title == null ? "" : title;
        lastKind = kind;
        requests = requests + 1;
        onResult(answer);
    }

    public static String lastTitle() {
        return lastTitle;
    }

    public static int lastKind() {
        return lastKind;
    }

    public static int requests() {
        return requests;
    }

    public static native void onResult(int result);
}
