#include "platform/qt/QtHost.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platform Qt starts with: the first of QT_QPA_PLATFORM's list, else the X11 one, except in a
// Wayland session, where Qt tries Wayland first.
std::string FirstPlatform() {
    const std::string chosen = Environment("QT_QPA_PLATFORM");
    if (!chosen.empty()) return chosen.substr(0, chosen.find(';'));
    if (Environment("XDG_SESSION_TYPE") == "wayland" && !Environment("WAYLAND_DISPLAY").empty())
        return "wayland";
    return "xcb";
}

bool XServerAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

std::string DisplayProblem() {
    // Other platforms (offscreen, Wayland, a frame buffer) are for Qt to judge.
    if (const std::string platform = FirstPlatform(); platform != "xcb" && !platform.starts_with("xcb:"))
        return "";
    if (XServerAnswers()) return "";
    const std::string display = Environment("DISPLAY");
    if (display.empty()) return "no X display is set (DISPLAY)";
    return "the X display \"" + display + "\" (DISPLAY) does not answer or does not let this user in";
}

}  // namespace platform
