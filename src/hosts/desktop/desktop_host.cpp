#include "hosts/desktop/desktop_host.h"

#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

namespace tandrel {

std::string CultureFromLocale(std::string_view locale) {
    const size_t cut = locale.find_first_of(".@");
    std::string_view name = locale.substr(0, cut);
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return std::string(name);
}

std::string CultureFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return CultureFromLocale(value);
    }
    return CultureFromLocale("");
}

// ---------------------------------------------------------------------------------------------

Result<void> DesktopWindow::SetIcon(const std::string& file) {
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (picture == nullptr) return Failure{"no window icon " + file + ": " + IMG_GetError()};
    SDL_SetWindowIcon(window_, picture);
    SDL_FreeSurface(picture);
    return {};
}

namespace {

// Whether OpenGL on the window's X display can only be drawn by the CPU, asked of the X server
// without making a context (making one costs 50 ms with llvmpipe): drawing on a GPU needs the
// server's DRI3 or DRI2 (Mesa's drivers) or NV-GLX (NVIDIA's). Xvfb and most remote displays
// have none of them. Unknown (nullopt) off X11.
std::optional<bool> XServerDrawsGlInSoftware(SDL_Window* window) {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced != nullptr && std::string_view(forced) == "1") {
        return true;
    }
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) == SDL_FALSE || wm.subsystem != SDL_SYSWM_X11 ||
        wm.info.x11.display == nullptr) {
        return std::nullopt;
    }
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(wm.info.x11.display, extension, &opcode, &event, &error) != 0) return false;
    }
    return true;
}

// Whether the renderer is OpenGL drawn by the CPU: Mesa's llvmpipe or softpipe on a machine
// without a GPU, or on an X server without acceleration (Xvfb, most remote desktops).
bool DrawsOpenGlInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).substr(0, 6) != "opengl" || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    const std::string_view gl(reinterpret_cast<const char*>(name));
    return gl.find("llvmpipe") != std::string_view::npos || gl.find("softpipe") != std::string_view::npos ||
           gl.find("Software Rasterizer") != std::string_view::npos;
}

}  // namespace

Result<DesktopWindow> DesktopWindow::Open(const Options& options) {
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Failure{std::string("no display: ") + SDL_GetError()};
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Tandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                                          options.Height, flags);
    if (window == nullptr) {
        return Failure{std::string("cannot open a window: ") + SDL_GetError()};
    }
    // OpenGL drawn by the CPU gains nothing over SDL's own software renderer, which draws into
    // the window's pixels and can show a changed rectangle alone: a pulsing button then costs
    // its own pixels, not the window's. A renderer the user chose (SDL_RENDER_DRIVER) is kept.
    const char* const choice = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = choice != nullptr;
    // SDL's software renderer draws into the window's pixels, which SDL would otherwise show
    // through an OpenGL texture of their size, drawn by the CPU too where OpenGL is (a present
    // then costs many times the frame): they go to the X server's shared memory as they are.
    if (chosen && SDL_strcasecmp(choice, "software") == 0) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    SDL_Renderer* renderer = nullptr;
    if (chosen || !XServerDrawsGlInSoftware(window).value_or(false)) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer != nullptr && !chosen && DrawsOpenGlInSoftware(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer == nullptr) {
        // The window's pixels in the X server's shared memory, not in an OpenGL texture.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        Failure failure{std::string("cannot make a renderer: ") + SDL_GetError()};
        SDL_DestroyWindow(window);
        return failure;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return DesktopWindow(window, renderer);
}

DesktopWindow::DesktopWindow(DesktopWindow&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)), renderer_(std::exchange(other.renderer_, nullptr)) {}

DesktopWindow& DesktopWindow::operator=(DesktopWindow&& other) noexcept {
    if (this != &other) {
        this->~DesktopWindow();
        window_ = std::exchange(other.window_, nullptr);
        renderer_ = std::exchange(other.renderer_, nullptr);
    }
    return *this;
}

DesktopWindow::~DesktopWindow() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

ScreenSize DesktopWindow::DrawableSize() const {
    int w = 0;
    int h = 0;
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

float DesktopWindow::PixelsPerPoint() const {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const ScreenSize drawable = DrawableSize();
    return windowW > 0 ? static_cast<float>(drawable.Width) / static_cast<float>(windowW) : 1.0f;
}

void DesktopWindow::ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::SetVSync(bool on) {
    if (renderer_ != nullptr) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

std::string DesktopWindow::RendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

// ---------------------------------------------------------------------------------------------

DesktopHost::DesktopHost(DesktopWindow* window)
    : window_(window),
      culture_(CultureFromEnvironment()),
      random_(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
              static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    // Until the game says otherwise, frames wait for the display as on a phone.
    if (window_ != nullptr) window_->SetVSync(vsync_ > 0);
}

double DesktopHost::MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DesktopHost::WaitUntil(double due) {
    for (;;) {
        const double left = due - MonotonicSeconds();
        if (left <= 0) return;
        // SDL waits in whole milliseconds; the last fraction is slept, so frames keep their time.
        const int ms = handler_ ? static_cast<int>(left * 1000) : 0;
        if (ms < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) == 1) handler_(event, MonotonicSeconds());
    }
}

void DesktopHost::RestUntil(double due) {
    for (;;) {
        const double left = due - MonotonicSeconds();
        if (left <= 0) return;
        const int ms = static_cast<int>(left * 1000);
        if (!handler_ || ms < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) == 1) {
            handler_(event, MonotonicSeconds());
            return;  // the frame comes now, for what the event changed
        }
    }
}

double DesktopHost::AdvanceFrame(int targetFrameRate) {
    const double now = MonotonicSeconds();
    const double wait = schedule_.WaitFor(now, targetFrameRate);
    const double rest = std::min(rest_, kLongestRest);
    rest_ = 0;
    double rested = 0;
    if (rest > wait) {
        RestUntil(now + rest);
        rested = std::max(0.0, MonotonicSeconds() - now - wait);
        rested_ += rested;
        if (rested == 0 && wait > 0) WaitUntil(now + wait);  // an early event: frames keep their pace
    } else if (wait > 0) {
        WaitUntil(now + wait);
    }
    const double step = schedule_.Begin(MonotonicSeconds(), targetFrameRate, rested);
    if (pump_) pump_();
    return step;
}

LocalDateTime LocalClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDateTime DesktopHost::LocalNow() const { return LocalClockNow(); }

ScreenSize DesktopHost::Screen() const { return window_ != nullptr ? window_->DrawableSize() : ScreenSize{}; }

std::string DesktopHost::Version() const { return TANDREL_VERSION; }

void DesktopHost::SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

void DesktopHost::SetVSyncCount(int count) {
    vsync_ = count;
    if (window_ != nullptr) window_->SetVSync(count > 0);
}

void DesktopHost::SetNeverSleep(bool neverSleep) {
    neverSleep_ = neverSleep;
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

float DesktopHost::RandomFloat(float a, float b) {
    if (!(a < b)) return a;
    // Closed range: the upper end is drawn too.
    std::uniform_real_distribution<float> draw(a, std::nextafter(b, std::numeric_limits<float>::max()));
    return std::min(draw(random_), b);
}

int DesktopHost::RandomInt(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> draw(a, b - 1);
    return draw(random_);
}

void DesktopHost::Log(LogLevel level, std::string_view text) {
    std::cerr << (level == LogLevel::Error ? "error: " : "info: ") << text << '\n';
}

}  // namespace tandrel
