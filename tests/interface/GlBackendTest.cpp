/*
 * Checks that GlCanvas::preferX11Backend sets GDK_BACKEND to x11 only when the variable is unset,
 * and leaves a value the user chose, such as wayland, as it is. The test then restores whatever
 * GDK_BACKEND held before it ran.
 */
#include "interface/grcanvas/GlCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(GlCanvasBackend, X11IsAskedForUnlessTheUserChoseABackend) {
    const char* before = std::getenv("GDK_BACKEND");
    // The old value is copied because the setenv and unsetenv calls below may invalidate the
    // pointer getenv returned.
    const std::string saved = before ? before : "";

    unsetenv("GDK_BACKEND");
    GlCanvas::preferX11Backend();
    EXPECT_STREQ(std::getenv("GDK_BACKEND"), "x11");

    setenv("GDK_BACKEND", "wayland", 1);
    GlCanvas::preferX11Backend();
    EXPECT_STREQ(std::getenv("GDK_BACKEND"), "wayland");

    if (before)
        setenv("GDK_BACKEND", saved.c_str(), 1);
    else
        unsetenv("GDK_BACKEND");
}

} // namespace
