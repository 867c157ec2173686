#pragma once
// A print from the command line ("/p design.tro", "/pt design.tro out.pdf") shows no window, so it
// needs no screen: started where no display is set (no DISPLAY, no WAYLAND_DISPLAY) and no Qt
// platform is chosen, it runs on Qt's offscreen platform instead of stopping for want of one.
namespace dv::shell {
// Chooses the offscreen platform (QT_QPA_PLATFORM) for such a run, before Qt starts; any other
// start is left as it is. Answers whether it chose it.
bool UseOffscreenForHeadlessPrint(int argc, const char* const* argv);
}
