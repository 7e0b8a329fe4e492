#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/engine/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class Engine;

// The desktop window: a portrait window showing the 1080 × 1920 canvas scaled to fit, with
// letterboxing; mouse and touch input; Escape as the back key.
class SdlApp {
public:
    SdlApp() = default;
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window; false with a one-line reason when there is no display or no font.
    bool Open(int width, int height, std::string& error);
    // Hands the window's events to the engine; false once the player closed the window.
    bool PollEvents(Engine& engine);
    void Draw(const DrawList& list);
    void Present();
    // Writes what the window shows as PNG.
    bool SaveScreenshot(const std::string& path, std::string& error);

private:
    SDL_Texture* TextureOf(const std::shared_ptr<const Picture>& picture);
    void ForgetUnusedTextures();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* white = nullptr;
    struct CachedTexture {
        std::weak_ptr<const Picture> picture;
        SDL_Texture* texture;
    };
    std::map<const Picture*, CachedTexture> textures;
    bool paused = false;
};
