#include "platform/sdl/SdlApp.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/VectorArt.h"
#include "platform/engine/World.h"
#include "platform/sdl/Cover.h"
#include "platform/sdl/Mix.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/WindowIcon.h"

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
    // A sound device still being looked for may be starting SDL's audio on its own thread; the
    // process ends meanwhile and takes SDL with it, so only the window's part closes here.
    if (SdlAudioOutput::SearchLeftRunning())
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    else
        SDL_Quit();
}

bool SdlApp::Open(int width, int height, std::string& error, bool fullscreen) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL's own video drivers without a screen (SDL_VIDEODRIVER=dummy or offscreen) draw unseen.
    const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    const bool unseen = driver == "dummy" || driver == "offscreen";
    if (!unseen && (!display || !*display) && (!wayland || !*wayland)) {
        error = "no display to open a window on; use --headless to run without one";
        return false;
    }
    // The desktop matches the window to the game's desktop entry (and its icon) by this class;
    // SDL reads it from the environment. Set before the font thread starts, which reads it too.
    setenv("SDL_VIDEO_X11_WMCLASS", "com.pellic.quorlin", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "com.pellic.quorlin", 0);
    // Fontconfig reads its settings and caches while SDL opens the display.
    auto lookup = std::async(std::launch::async, [] {
        std::string missing;
        FontFiles found = FontFiles::Find(missing);
        return std::make_pair(std::move(found), std::move(missing));
    });
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL's own software renderer: on a desktop with software OpenGL it draws our frames for less,
    // opens the window sooner and keeps no OpenGL driver in memory (about 90 MiB less). Its window
    // surface is the window's own, not an OpenGL test window's. SDL_RENDER_DRIVER picks another.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error =
            std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    auto [fonts, missing] = lookup.get();
    if (!missing.empty()) {
        error = missing;
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    window = SDL_CreateWindow("Quorlin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                  (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        error =
            std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    isFullscreen = fullscreen;
    SetIcon();
    // A window that starts on the whole screen has the screen's shape from its first frame, and
    // the input (and a record of it) is told the size as if the window had been resized.
    if (fullscreen) {
        const int asked = width, askedHeight = height;
        SDL_GetWindowSize(window, &width, &height);
        if (width != asked || height != askedHeight) openedResized = PlayerInput{PlayerInput::Kind::Resize, width, height};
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
    Screen::Fit(width, height);
    FitCanvas();
    SDL_RendererInfo info;
    pixelExact = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // SDL's own renderer draws on the window's surface; in its usual layout the window mixes most
    // drawings in itself, several times faster than SDL does.
    SDL_Surface* surface = pixelExact ? SDL_GetWindowSurface(window) : nullptr;
    ownMixing = surface && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface->format->format == SDL_PIXELFORMAT_ARGB8888);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    textures = std::make_unique<SdlTextures>(renderer, ownMixing);
    TextRenderer::Install(std::make_shared<SdlTextRenderer>(fonts));
    VectorArt::drawPictures = true;  // someone looks: the rooms' art is drawn
    return true;
}

void SdlApp::SetIcon() {
    const std::string_view png = WindowIconPng();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

void SdlApp::SetFullscreen(bool on) {
    if (on == isFullscreen) return;
    // The desktop's own fullscreen keeps the screen's mode: nothing flickers, nothing is rescaled.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) isFullscreen = on;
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
    if (openedResized) {
        inputs.push_back(*openedResized);
        openedResized.reset();
        seconds = 0;
    }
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
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            if ((key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) && !e.key.repeat) {
                SetFullscreen(!isFullscreen);
                if (onFullscreenSwitched) onFullscreenSwitched(isFullscreen);
                break;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) inputs.push_back({Kind::Back});
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                inputs.push_back({Kind::Text, 0, 0, static_cast<int>(EventSystem::erase)});
            break;
        }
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

// One drawing of a frame as SDL is told it.
struct SdlApp::Step {
    enum Kind { Fill, Copy, Turn, Geometry } kind = Fill;
    const DrawCommand* command = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;  // a fitted copy the window mixes in itself
    const RowSpan* spans = nullptr;  // what its rows hold
    bool oneColumn = false;          // the fitted copy is a column, each pixel filling its row
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_Color mod{255, 255, 255, 255};  // the fill's colour, or the texture's colour and alpha
    std::optional<SDL_Rect> src;        // the part of the texture; none: all of it
    SDL_FRect dst{};
    std::optional<SDL_Rect> clip;
    // Drawn one texture pixel to one window pixel onto `pixels`, so that it can be cut into parts.
    bool exact = false;
    PixelRect pixels;              // the window pixels it draws on (exact), or may draw on
    PixelRect solid;               // of those, the ones it covers with opaque pixels
    std::vector<PixelRect> parts;  // the uncovered parts left to draw
    // The pieces of an exact step to draw, each with its own mixing: the uncovered parts, and of a
    // picture mixed by alpha its solid middle unmixed, which is the same and several times faster.
    std::vector<std::pair<PixelRect, SDL_BlendMode>> pieces() const {
        std::vector<std::pair<PixelRect, SDL_BlendMode>> out;
        std::vector<PixelRect> rims;
        for (const PixelRect& p : parts) {
            PixelRect middle = splitsSolid() ? p.Intersect(solid) : PixelRect{};
            if (middle.empty()) {
                out.emplace_back(p, mode);
                continue;
            }
            out.emplace_back(middle, SDL_BLENDMODE_NONE);
            rims.clear();
            Subtract(p, middle, rims);
            for (const PixelRect& rim : rims) out.emplace_back(rim, mode);
        }
        return out;
    }
    // A picture mixed by alpha whose solid middle is worth copying on its own.
    bool splitsSolid() const {
        constexpr int Worth = 48 * 48;
        return kind == Copy && mode == SDL_BLENDMODE_BLEND && solid.w * solid.h >= Worth;
    }
};

namespace {

// Window pixels as SDL finds them for canvas coordinates: scaled, then cut to whole pixels.
int Pixel(float v, float scale) {
    return static_cast<int>(v * scale);
}

// The window pixels from the one SDL finds for the left edge to the one it finds for the right,
// and so for the top and bottom: drawings side by side (the parts of a nine-slice picture) meet
// without the seam SDL leaves where it cuts the position and the size to whole pixels apart.
PixelRect Span(const SDL_FRect& r, float scaleX, float scaleY) {
    const int x = Pixel(r.x, scaleX), y = Pixel(r.y, scaleY);
    return {x, y, std::max(Pixel(r.x + r.w, scaleX) - x, 1), std::max(Pixel(r.y + r.h, scaleY) - y, 1)};
}

// Canvas coordinates that SDL turns back into exactly the window pixel p.
float ToCanvas(int p, float scale) {
    return (static_cast<float>(p) + (p < 0 ? -0.01f : 0.01f)) / scale;
}

// Window pixels a drawing may touch when SDL scales, turns or fills it as it likes.
PixelRect Bound(float left, float top, float right, float bottom, float scaleX, float scaleY) {
    int x0 = static_cast<int>(std::floor(left * scaleX)) - 2,
        y0 = static_cast<int>(std::floor(top * scaleY)) - 2;
    int x1 = static_cast<int>(std::ceil(right * scaleX)) + 2,
        y1 = static_cast<int>(std::ceil(bottom * scaleY)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Window pixels a picture's drawing may touch however it is drawn: a cover that hides them all
// hides the drawing, whose picture then needs no texture and no fitted copy.
PixelRect Reach(const DrawCommand& c, float canvasHeight, float scaleX, float scaleY) {
    if (!c.triangles.empty()) {
        float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (const Vertex& v : c.triangles) {
            left = std::min(left, v.position.x), right = std::max(right, v.position.x);
            top = std::min(top, canvasHeight - v.position.y),
            bottom = std::max(bottom, canvasHeight - v.position.y);
        }
        return Bound(left, top, right, bottom, scaleX, scaleY);
    }
    const float x = c.dst.x, y = canvasHeight - c.dst.y - c.dst.height;
    if (c.rotation == 0) return Bound(x, y, x + c.dst.width, y + c.dst.height, scaleX, scaleY);
    // Turned any way, it stays within the circle about its centre through its corners.
    const float radius = std::hypot(c.dst.width * scaleX, c.dst.height * scaleY) / 2 + 2;
    const float cx = x + c.dst.width / 2, cy = y + c.dst.height / 2;
    return Bound(cx - radius / scaleX, cy - radius / scaleY, cx + radius / scaleX, cy + radius / scaleY,
                 scaleX, scaleY);
}

}  // namespace

SdlApp::Step SdlApp::Prepare(const DrawCommand& c, float scaleX, float scaleY) {
    const float canvasHeight = static_cast<float>(Screen::height);
    Step step;
    step.command = &c;
    const SDL_Color tint{Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b), Byte(c.tint.a)};
    const uint32_t packedTint = static_cast<uint32_t>(tint.a) << 24 | static_cast<uint32_t>(tint.b) << 16 |
                                static_cast<uint32_t>(tint.g) << 8 | tint.r;
    const SDL_BlendMode mixed = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (c.clip) {
        step.clip =
            SDL_Rect{static_cast<int>(std::floor(c.clip->x)),
                     static_cast<int>(std::floor(canvasHeight - c.clip->y - c.clip->height)),
                     static_cast<int>(std::ceil(c.clip->width)), static_cast<int>(std::ceil(c.clip->height))};
    }
    if (!c.triangles.empty()) {
        step.kind = Step::Geometry;
        step.texture = textures->Of(c.picture).texture;
        step.mode = mixed;
        float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (const Vertex& v : c.triangles) {
            left = std::min(left, v.position.x), right = std::max(right, v.position.x);
            top = std::min(top, canvasHeight - v.position.y),
            bottom = std::max(bottom, canvasHeight - v.position.y);
        }
        step.pixels = Bound(left, top, right, bottom, scaleX, scaleY);
        return step;
    }
    step.dst = {c.dst.x, canvasHeight - c.dst.y - c.dst.height, c.dst.width, c.dst.height};
    const SDL_FRect& dst = step.dst;
    if (!c.picture && c.rotation == 0) {  // a plain rectangle is filled, not stretched from a pixel
        step.kind = Step::Fill;
        step.mode = tint.a == 255 && c.blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : mixed;
        step.mod = tint;
        step.exact = true;
        step.pixels = ownMixing
                          ? Span(dst, scaleX, scaleY)
                          : PixelRect{Pixel(dst.x, scaleX), Pixel(dst.y, scaleY),
                                      std::max(Pixel(dst.w, scaleX), 1), std::max(Pixel(dst.h, scaleY), 1)};
        if (step.mode == SDL_BLENDMODE_NONE) step.solid = step.pixels;
        return step;
    }
    SDL_Rect src{static_cast<int>(c.src.x), static_cast<int>(c.src.y),
                 static_cast<int>(std::ceil(c.src.width)), static_cast<int>(std::ceil(c.src.height))};
    if (!c.picture) src = {0, 0, 1, 1};
    SdlTextures::Fit fit{src.x,          src.y,      src.w, src.h, dst.w * scaleX,
                         dst.h * scaleY, c.rotation, 0,     0,     packedTint};
    SDL_FRect box = dst;
    if (c.rotation == 0) {
        const PixelRect span = Span(dst, scaleX, scaleY);
        fit.width = fit.boxWidth = ownMixing ? span.w : Pixel(dst.w, scaleX);
        fit.height = fit.boxHeight = ownMixing ? span.h : Pixel(dst.h, scaleY);
    } else {
        // The turned picture's bounding box, a pixel wider for its smooth edge, about the same centre.
        const float radians = c.rotation * 3.14159265f / 180;
        const float cosine = std::abs(std::cos(radians)), sine = std::abs(std::sin(radians));
        box.w = (std::ceil(fit.width * cosine + fit.height * sine) + 2) / scaleX;
        box.h = (std::ceil(fit.width * sine + fit.height * cosine) + 2) / scaleY;
        box.x = dst.x + (dst.w - box.w) / 2;
        box.y = dst.y + (dst.h - box.h) / 2;
        fit.boxWidth = Pixel(box.w, scaleX);
        fit.boxHeight = Pixel(box.h, scaleY);
    }
    const bool asItIs = !ownMixing && packedTint == 0xFFFFFFFF && c.rotation == 0 && src.w == fit.boxWidth &&
                        src.h == fit.boxHeight && c.picture;
    // Fitted copies serve the window's own mixing. A GPU renderer scales, tints and turns the
    // picture itself: copies stretched for it left a bright line above every button's label.
    SdlTextures::Drawn drawn = ownMixing ? textures->Fitted(c.picture, fit) : SdlTextures::Drawn{};
    step.kind = Step::Copy;
    if (drawn.made()) {  // the fitted copy, mixed in as it is
        step.texture = drawn.texture;
        step.surface = drawn.surface;
        step.spans = drawn.spans ? drawn.spans->data() : nullptr;
        step.oneColumn = drawn.oneColumn;
        step.mode = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                    : drawn.opaque                 ? SDL_BLENDMODE_NONE
                                                   : SDL_BLENDMODE_BLEND;
        step.dst = box;
        step.exact = true;
        step.pixels = {Pixel(box.x, scaleX), Pixel(box.y, scaleY), fit.boxWidth, fit.boxHeight};
        step.src = SDL_Rect{0, 0, fit.boxWidth, fit.boxHeight};
    } else {
        drawn = textures->Of(c.picture);
        step.texture = drawn.texture;
        step.mode = c.blend == BlendMode::Normal && drawn.opaque && tint.a == 255 && c.rotation == 0
                        ? SDL_BLENDMODE_NONE
                        : mixed;
        step.mod = tint;
        if (c.picture) step.src = src;
        if (c.rotation != 0) {  // turning costs SDL a copy of the picture each time: the fitted copy saves it
            step.kind = Step::Turn;
            step.pixels = Bound(box.x, box.y, box.x + box.w, box.y + box.h, scaleX, scaleY);
            return step;
        }
        step.exact = asItIs;
        if (ownMixing && !asItIs) {
            // SDL cuts the position and the size to whole pixels apart, which leaves a seam, or a
            // doubled line where the picture is see-through, between pieces drawn side by side: the
            // slices of a button or a card while it scales in. Snapped to the pixels of its edges,
            // each piece meets the next on the same window pixel.
            const PixelRect span = Span(dst, scaleX, scaleY);
            step.dst = {ToCanvas(span.x, scaleX), ToCanvas(span.y, scaleY), ToCanvas(span.w, scaleX),
                        ToCanvas(span.h, scaleY)};
        }
        step.pixels = asItIs ? PixelRect{Pixel(dst.x, scaleX), Pixel(dst.y, scaleY), src.w, src.h}
                             : Bound(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, scaleX, scaleY);
    }
    if (step.exact && step.mode != SDL_BLENDMODE_ADD && !step.clip && step.mod.a == 255) {
        // The solid part of the texture where the step draws it.
        PixelRect solid{drawn.solidX, drawn.solidY, drawn.solidW, drawn.solidH};
        const SDL_Rect& part = *step.src;
        solid = solid.Intersect({part.x, part.y, part.w, part.h});
        if (!solid.empty())
            step.solid = {step.pixels.x + solid.x - part.x, step.pixels.y + solid.y - part.y, solid.w,
                          solid.h};
    }
    return step;
}

void SdlApp::Issue(const Step& step, float scaleX, float scaleY) {
    if (ownMixing && step.exact && (step.surface || step.kind == Step::Fill)) {
        Mix(step, scaleX, scaleY);
        return;
    }
    queued = true;
    if (step.clip) {
        if (step.clip->w <= 0 || step.clip->h <= 0) return;
        SDL_RenderSetClipRect(renderer, &*step.clip);
    }
    const DrawCommand& c = *step.command;
    const float canvasHeight = static_cast<float>(Screen::height);
    if (step.kind == Step::Fill) {
        SDL_SetRenderDrawBlendMode(renderer, step.mode);
        SDL_SetRenderDrawColor(renderer, step.mod.r, step.mod.g, step.mod.b, step.mod.a);
    } else {
        SDL_SetTextureBlendMode(step.texture, step.mode);
        SDL_SetTextureColorMod(step.texture, step.mod.r, step.mod.g, step.mod.b);
        SDL_SetTextureAlphaMod(step.texture, step.mod.a);
    }
    const bool whole = step.parts.size() == 1 && step.parts.front() == step.pixels;
    if (step.kind == Step::Geometry) {
        std::vector<SDL_Vertex> corners;
        corners.reserve(c.triangles.size());
        for (const Vertex& v : c.triangles)
            corners.push_back({{v.position.x, canvasHeight - v.position.y},
                               {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                               {v.uv.x, v.uv.y}});
        SDL_RenderGeometry(renderer, step.texture, corners.data(), static_cast<int>(corners.size()), nullptr,
                           0);
    } else if (step.kind == Step::Turn) {
        SDL_RenderCopyExF(renderer, step.texture, step.src ? &*step.src : nullptr, &step.dst, -c.rotation,
                          nullptr, SDL_FLIP_NONE);
    } else if (!step.exact || (whole && !step.splitsSolid())) {
        if (step.kind == Step::Fill)
            SDL_RenderFillRectF(renderer, &step.dst);
        else
            SDL_RenderCopyF(renderer, step.texture, step.src ? &*step.src : nullptr, &step.dst);
    } else {
        // Only the parts nothing opaque covers later, each from its own pixels of the texture.
        const auto pieces = step.pieces();
        for (const auto& [p, mode] : pieces) {
            SDL_FRect dst{ToCanvas(p.x, scaleX), ToCanvas(p.y, scaleY), ToCanvas(p.w, scaleX),
                          ToCanvas(p.h, scaleY)};
            if (step.kind == Step::Fill) {
                SDL_RenderFillRectF(renderer, &dst);
            } else {
                SDL_Rect src{step.src->x + p.x - step.pixels.x, step.src->y + p.y - step.pixels.y, p.w, p.h};
                SDL_SetTextureBlendMode(step.texture, mode);
                SDL_RenderCopyF(renderer, step.texture, &src, &dst);
            }
        }
    }
    if (step.clip) SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlApp::Mix(const Step& step, float scaleX, float scaleY) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    if (queued) SDL_RenderFlush(renderer);  // what SDL was told to draw goes first
    queued = false;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    const int offsetX = static_cast<int>(std::lround(view.x * scaleX)),
              offsetY = static_cast<int>(std::lround(view.y * scaleY));
    PixelRect clip{0, 0, Pixel(static_cast<float>(Screen::width), scaleX),
                   Pixel(static_cast<float>(Screen::height), scaleY)};
    if (step.clip) {
        const SDL_Rect& c = *step.clip;
        const int x0 = static_cast<int>(std::floor(c.x * scaleX)),
                  y0 = static_cast<int>(std::floor(c.y * scaleY));
        clip = clip.Intersect(
            {x0, y0, static_cast<int>(std::ceil(c.w * scaleX)), static_cast<int>(std::ceil(c.h * scaleY))});
    }
    clip.x += offsetX, clip.y += offsetY;
    const PixelRows window{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
    auto mixing = [](SDL_BlendMode mode) {
        return mode == SDL_BLENDMODE_NONE  ? Mixing::Copy
               : mode == SDL_BLENDMODE_ADD ? Mixing::Add
                                           : Mixing::Blend;
    };
    for (const auto& [p, mode] : step.pieces()) {
        if (step.kind == Step::Fill) {
            const uint32_t colour =
                static_cast<uint32_t>(step.mod.a) << 24 | step.mod.r << 16 | step.mod.g << 8 | step.mod.b;
            MixFill(window, {p.x + offsetX, p.y + offsetY, p.w, p.h}, colour, clip, mixing(mode));
        } else if (step.oneColumn) {
            // Each row filled with its colour; opaque rows mixed by alpha are copied, as a copy's
            // opaque runs are, and see-through ones change nothing.
            const PixelRows column{static_cast<uint32_t*>(step.surface->pixels), step.surface->w,
                                   step.surface->h, step.surface->pitch};
            for (int row = 0; row < p.h; ++row) {
                const uint32_t colour = *column.row(step.src->y + p.y - step.pixels.y + row);
                const uint32_t alpha = colour >> 24;
                if (alpha == 0 && mode != SDL_BLENDMODE_NONE) continue;
                const Mixing how = mode == SDL_BLENDMODE_BLEND && alpha == 255 ? Mixing::Copy : mixing(mode);
                MixFill(window, {p.x + offsetX, p.y + offsetY + row, p.w, 1}, colour, clip, how);
            }
        } else {
            const PixelRows picture{static_cast<uint32_t*>(step.surface->pixels), step.surface->w,
                                    step.surface->h, step.surface->pitch, step.spans};
            MixPicture(window, p.x + offsetX, p.y + offsetY, picture,
                       {step.src->x + p.x - step.pixels.x, step.src->y + p.y - step.pixels.y, p.w, p.h}, clip,
                       mixing(mode));
        }
    }
}

bool SdlApp::Draw(DrawList list) {
    Color back = Camera::main ? Camera::main->backgroundColor : Color::black();
    if (!repaint && back == shownBackground && list == shown) return false;
    repaint = false;
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    if (logicalWidth != Screen::width || logicalHeight != Screen::height) FitCanvas();  // resized
    const float canvasWidth = static_cast<float>(Screen::width),
                canvasHeight = static_cast<float>(Screen::height);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (Pixel(canvasWidth, scaleX) < outputWidth || Pixel(canvasHeight, scaleY) < outputHeight) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);  // the bars beside the canvas
        queued = true;
    }
    const DrawCommand background{nullptr,           {},          {0, 0, canvasWidth, canvasHeight}, 0,
                                 back.WithAlpha(1), std::nullopt};
    std::vector<const DrawCommand*> drawn;
    drawn.reserve(list.size() + 1);
    drawn.push_back(&background);
    for (const DrawCommand& c : list)
        if (!c.triangles.empty() || (c.tint.a > 0 && c.dst.width > 0 && c.dst.height > 0))
            drawn.push_back(&c);
    // From the top drawing down: what opaque drawings above cover is left out of those below. Only
    // where the renderer puts pixels exactly where they were told (a graphics card's renderer
    // places and filters them between pixels). A picture covered whole is not even prepared.
    Cover cover(Pixel(canvasWidth, scaleX), Pixel(canvasHeight, scaleY));
    std::vector<Step> steps(drawn.size());
    for (size_t i = drawn.size(); i-- > 0;) {
        const DrawCommand& c = *drawn[i];
        if (pixelExact && c.picture && cover.Uncovered(Reach(c, canvasHeight, scaleX, scaleY)).empty())
            continue;
        Step& step = steps[i] = Prepare(c, scaleX, scaleY);
        step.parts = pixelExact ? cover.Uncovered(step.pixels) : std::vector<PixelRect>{step.pixels};
        if (pixelExact && !step.parts.empty() && !step.solid.empty()) cover.Add(step.solid);
    }
    for (const Step& step : steps)
        if (!step.parts.empty()) Issue(step, scaleX, scaleY);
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
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Read the whole window, bars included, as the player sees it.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    bool ok = w > 0 && h > 0 &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) == 0;
    if (!ok) error = std::string("cannot write the screenshot ") + path + ": " + SDL_GetError();
    FitCanvas();
    if (!ok) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), w * 4, nullptr)) {
        error = std::string("cannot write the screenshot ") + path + ": " + image.message;
        return false;
    }
    return true;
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
