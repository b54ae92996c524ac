#pragma once
// A software picture of the screen: draws a node tree into an RGBA picture as
// the device would show it, so a person checking the game (or a test) can look
// at a scene without a GPU. Pictures that are absent draw as flat boxes in a
// colour derived from their name, so placeholder art still reads.

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class Node;

class ScreenRenderer {
public:
    // The director's running scene at the design size the game set, one pixel a
    // design point; an opaque black picture when no scene runs, none (logged)
    // while no design size is set.
    static std::vector<std::uint8_t> renderRunningScene();
    // Rows top to bottom, four bytes (R, G, B, A) a pixel, always opaque. World
    // point (x, y) lands on pixel (x, height − 1 − y). A null root gives black.
    static std::vector<std::uint8_t> render(Node* root, int width, int height);
    // Renders the running scene and writes it as a PNG; false (logged) when the
    // file cannot be written.
    static bool writeRunningScene(const std::string& pngPath);
};

}  // namespace stage
