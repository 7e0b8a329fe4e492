#include "platform/sdl/SdlApp.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/VectorArt.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlText.h"

namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
}  // namespace

SdlApp::~SdlApp() {
    TextRenderer::Install(nullptr);  // its fonts go with SDL_ttf
    VectorArt::drawPictures = false;
    AudioOutput::Install(nullptr);  // the sound device closes before SDL does
    textures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

bool SdlApp::Open(int width, int height, std::string& error) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL's own video drivers without a screen (SDL_VIDEODRIVER=dummy or offscreen) draw unseen.
    const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    const bool unseen = driver == "dummy" || driver == "offscreen";
    if (!unseen && (!display || !*display) && (!wayland || !*wayland)) {
        error = "no display to open a window on; use --headless to run without one";
        return false;
    }
    FontFiles fonts = FontFiles::Find(error);
    if (!error.empty()) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error =
            std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    window = SDL_CreateWindow("Quorlin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error =
            std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    // Vsync where the renderer offers it: a busy frame waits for the screen, not a spin.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    // The whole game draws on the canvas of the window's shape; SDL fits it to the window with bars.
    Vector2 canvas = Canvas::SizeFor(width, height);
    Screen::width = static_cast<int>(canvas.x);
    Screen::height = static_cast<int>(canvas.y);
    FitCanvas();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    textures = std::make_unique<SdlTextures>(renderer);
    TextRenderer::Install(std::make_shared<SdlTextRenderer>(fonts));
    VectorArt::drawPictures = true;  // someone looks: the rooms' art is drawn
    return true;
}

void SdlApp::FitCanvas() {
    SDL_RenderSetLogicalSize(renderer, Screen::width, Screen::height);
}

PlayerInput SdlApp::Pointer(PlayerInput::Kind kind, int logicalX, int logicalY) const {
    // SDL reports the pointer on the canvas it scales; the player's input is kept in window pixels.
    int x = 0, y = 0;
    SDL_RenderLogicalToWindow(renderer, static_cast<float>(logicalX), static_cast<float>(logicalY), &x, &y);
    return {kind, x, y};
}

bool SdlApp::HandleEvents(std::vector<PlayerInput>& inputs, double seconds) {
    SDL_Event e;
    bool any = false;
    if (seconds > 0 && std::isinf(seconds))
        any = SDL_WaitEvent(&e) == 1;
    else if (seconds > 0)
        any = SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(seconds * 1000)))) == 1;
    else
        any = SDL_PollEvent(&e) == 1;
    while (any) {
        if (e.type == SDL_QUIT) return false;
        Handle(e, inputs);
        any = SDL_PollEvent(&e) == 1;
    }
    return true;
}

void SdlApp::Handle(const SDL_Event& e, std::vector<PlayerInput>& inputs) {
    using Kind = PlayerInput::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                inputs.push_back(Pointer(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                                         e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            inputs.push_back(Pointer(Kind::Move, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);  // window pixels
            if (steps != 0) inputs.push_back({Kind::Wheel, x, y, steps});
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) inputs.push_back({Kind::Back});
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                inputs.push_back({Kind::Text, 0, 0, static_cast<int>(EventSystem::erase)});
            break;
        case SDL_TEXTINPUT:
            if (Uint32* characters = SDL_iconv_utf8_ucs4(e.text.text)) {
                for (Uint32* c = characters; *c; ++c)
                    inputs.push_back({Kind::Text, 0, 0, static_cast<int>(*c)});
                SDL_free(characters);
            }
            break;
        case SDL_WINDOWEVENT: {
            auto kind = e.window.event;
            if (kind == SDL_WINDOWEVENT_MINIMIZED || kind == SDL_WINDOWEVENT_HIDDEN) minimised = true;
            if (kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_SHOWN ||
                kind == SDL_WINDOWEVENT_MAXIMIZED || kind == SDL_WINDOWEVENT_EXPOSED)
                minimised = false;
            // What the window showed is gone or the wrong size: draw it again.
            if (kind == SDL_WINDOWEVENT_EXPOSED || kind == SDL_WINDOWEVENT_SIZE_CHANGED ||
                kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_SHOWN) {
                repaint = true;
                Engine::RequestRedraw();
            }
            if (kind == SDL_WINDOWEVENT_SIZE_CHANGED)
                inputs.push_back({Kind::Resize, e.window.data1, e.window.data2});
            bool away = kind == SDL_WINDOWEVENT_MINIMIZED || kind == SDL_WINDOWEVENT_FOCUS_LOST;
            bool back = kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_FOCUS_GAINED;
            if ((away && !paused) || (back && paused)) {
                paused = away;
                inputs.push_back({Kind::Pause, 0, 0, paused ? 1 : 0});
            }
            break;
        }
        default:
            break;
    }
}

void SdlApp::DrawRect(const DrawCommand& c) {
    const SDL_Color tint{Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b), Byte(c.tint.a)};
    const uint32_t packedTint = static_cast<uint32_t>(tint.a) << 24 | static_cast<uint32_t>(tint.b) << 16 |
                                static_cast<uint32_t>(tint.g) << 8 | tint.r;
    const SDL_BlendMode mixed = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_FRect dst{c.dst.x, static_cast<float>(Screen::height) - c.dst.y - c.dst.height, c.dst.width,
                  c.dst.height};
    if (!c.picture && c.rotation == 0) {  // a plain rectangle is filled, not stretched from a pixel
        SDL_SetRenderDrawBlendMode(
            renderer, tint.a == 255 && c.blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : mixed);
        SDL_SetRenderDrawColor(renderer, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    // SDL scales dst to the window and cuts the result to whole pixels as below.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect src{static_cast<int>(c.src.x), static_cast<int>(c.src.y),
                 static_cast<int>(std::ceil(c.src.width)), static_cast<int>(std::ceil(c.src.height))};
    if (!c.picture) src = {0, 0, 1, 1};
    SdlTextures::Fit fit{src.x,          src.y,      src.w, src.h, dst.w * scaleX,
                         dst.h * scaleY, c.rotation, 0,     0,     packedTint};
    SDL_FRect box = dst;
    if (c.rotation == 0) {
        fit.width = fit.boxWidth = static_cast<int>(fit.width);
        fit.height = fit.boxHeight = static_cast<int>(fit.height);
    } else {
        // The turned picture's bounding box, a pixel wider for its smooth edge, about the same centre.
        const float radians = c.rotation * 3.14159265f / 180;
        const float cosine = std::abs(std::cos(radians)), sine = std::abs(std::sin(radians));
        box.w = (std::ceil(fit.width * cosine + fit.height * sine) + 2) / scaleX;
        box.h = (std::ceil(fit.width * sine + fit.height * cosine) + 2) / scaleY;
        box.x = dst.x + (dst.w - box.w) / 2;
        box.y = dst.y + (dst.h - box.h) / 2;
        fit.boxWidth = static_cast<int>(box.w * scaleX);
        fit.boxHeight = static_cast<int>(box.h * scaleY);
    }
    const bool asItIs = packedTint == 0xFFFFFFFF && c.rotation == 0 && src.w == fit.boxWidth &&
                        src.h == fit.boxHeight && c.picture;
    SdlTextures::Drawn drawn = asItIs ? SdlTextures::Drawn{} : textures->Fitted(c.picture, fit);
    if (drawn.texture) {
        SDL_SetTextureBlendMode(drawn.texture, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                               : drawn.opaque                 ? SDL_BLENDMODE_NONE
                                                                              : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(drawn.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(drawn.texture, 255);
        SDL_RenderCopyF(renderer, drawn.texture, nullptr, &box);
        return;
    }
    drawn = textures->Of(c.picture);
    SDL_SetTextureBlendMode(drawn.texture,
                            c.blend == BlendMode::Normal && drawn.opaque && tint.a == 255 && c.rotation == 0
                                ? SDL_BLENDMODE_NONE
                                : mixed);
    SDL_SetTextureColorMod(drawn.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(drawn.texture, tint.a);
    const SDL_Rect* part = c.picture ? &src : nullptr;
    if (c.rotation == 0)
        SDL_RenderCopyF(renderer, drawn.texture, part, &dst);
    else  // turning costs SDL a copy of the picture each time: the fitted copy saves it
        SDL_RenderCopyExF(renderer, drawn.texture, part, &dst, -c.rotation, nullptr, SDL_FLIP_NONE);
}

bool SdlApp::Draw(DrawList list) {
    Color back = Camera::main ? Camera::main->backgroundColor : Color::black();
    if (!repaint && back == shownBackground && list == shown) return false;
    repaint = false;
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    if (logicalWidth != Screen::width || logicalHeight != Screen::height) FitCanvas();  // resized
    const float canvasHeight = static_cast<float>(Screen::height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);  // the bars outside the canvas
    SDL_SetRenderDrawColor(renderer, Byte(back.r), Byte(back.g), Byte(back.b), 255);
    SDL_Rect canvas{0, 0, Screen::width, Screen::height};
    SDL_RenderFillRect(renderer, &canvas);
    std::vector<SDL_Vertex> corners;
    for (const DrawCommand& c : list) {
        bool geometry = !c.triangles.empty();
        if (!geometry && (c.tint.a <= 0 || c.dst.width <= 0 || c.dst.height <= 0)) continue;
        if (c.clip) {
            SDL_Rect clip{static_cast<int>(std::floor(c.clip->x)),
                          static_cast<int>(std::floor(canvasHeight - c.clip->y - c.clip->height)),
                          static_cast<int>(std::ceil(c.clip->width)),
                          static_cast<int>(std::ceil(c.clip->height))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer, &clip);
        }
        if (geometry) {
            SDL_Texture* t = textures->Of(c.picture).texture;
            SDL_SetTextureBlendMode(t,
                                    c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            corners.clear();
            for (const Vertex& v : c.triangles)
                corners.push_back({{v.position.x, canvasHeight - v.position.y},
                                   {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                                   {v.uv.x, v.uv.y}});
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_RenderGeometry(renderer, t, corners.data(), static_cast<int>(corners.size()), nullptr, 0);
        } else {
            DrawRect(c);
        }
        if (c.clip) SDL_RenderSetClipRect(renderer, nullptr);
    }
    shown = std::move(list);
    shownBackground = back;
    textures->EndFrame();
    return true;
}

void SdlApp::Present() {
    SDL_RenderPresent(renderer);
}

bool SdlApp::SaveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Read the whole window, bars included, as the player sees it.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    bool ok =
        shot &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) error = std::string("cannot write the screenshot ") + path + ": " + SDL_GetError();
    FitCanvas();
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

std::optional<Picture> SdlApp::ReadScreen(DrawList list) {
    Repaint();
    Draw(std::move(list));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) return std::nullopt;
    Picture picture(w, h);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    // ABGR8888 keeps the bytes R, G, B, A in memory on this little-endian machine, as Picture does.
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, picture.pixels.data(), w * 4) == 0;
    FitCanvas();
    if (!ok) return std::nullopt;
    for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;  // the screen is opaque
    return picture;
}

bool SdlApp::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}
