package com.zq.common;

import java.time.LocalDate;
import java.time.format.DateTimeFormatter;

/**
 * The desktop's stand-in for the phone's helper class. A tip is not drawn here:
 * it goes straight back to the native side, which hands it to the host.
 */
public final class ZQJniHelper {
    private static volatile String lastDownload = "";

    private ZQJniHelper() {}

    /** Returns at once; the host prints the text. */
    public static void showTips(String text) {
        nativeShowTips(text);
    }

    /** The desktop never goes online: the address is only remembered. */
    public static void download(String url) {
        lastDownload = url == null ? "" : url;
    }

    public static String lastDownload() {
        return lastDownload;
    }

    /** Today as yyyyMMdd, in the machine's time zone. */
    public static String getDay() {
        return LocalDate.now().format(DateTimeFormatter.BASIC_ISO_DATE);
    }

    public static boolean checkNet() {
        return false;
    }

    private static native void nativeShowTips(String text);
}
