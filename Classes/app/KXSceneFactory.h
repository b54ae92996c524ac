#pragma once
// Builds each of the five scenes by its SCENE_ID; every function returns a new
// autoreleased scene, or null when it could not be built.

namespace stage {
class Scene;
}

class KXSceneFactory {
public:
    static stage::Scene* splashScene();
    static stage::Scene* gameStoryScene();
    static stage::Scene* loadingScene();
    static stage::Scene* startScene();
    static stage::Scene* gameScene();

    // The factory function of a SCENE_ID; null for an id outside 0..4.
    static stage::Scene* sceneForId(int id);

    // Hands the scene switcher what it cannot see itself: these scenes, and the
    // release of the run's registry at the end of the game. The application
    // calls it at launch, before the first switch.
    static void connectSceneManager();

    using Builder = stage::Scene* (*)();
    // Tests only: builds the scene of `id` with `builder` instead (null gives the
    // game's own back), so a test can stand in a scene that cannot be built.
    static void replaceBuilderForTests(int id, Builder builder);
};
