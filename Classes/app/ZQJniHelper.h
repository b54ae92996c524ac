#pragma once
// The game's face of the Java helper class of the hosting activity: short tips
// for the player are shown by the Java side, over the game. Reached through
// Singleton<ZQJniHelper>::getInstance().

class ZQJniHelper {
public:
    // A null text (a key missing from the text table) shows nothing. Returns at once.
    void showTipsInAndroid(const char* text);
};

// Calls the Java helper's static showTips(String) with the UTF-8 text. A missing
// class or method is logged by the engine's bridge and the tip is dropped.
void showTips(const char* text);
