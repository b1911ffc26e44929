#pragma once

#include <string>
#include <vector>

namespace orvo::framework {

// Connects the page to its window's bridge object and offers the transport the pages'
// platform module uses (window.__orvoTransport, a promise).
std::string bridge_bootstrap_script();

// The framework's global page interface and the entries of its three plug-ins, in that order.
std::vector<std::string> framework_page_scripts();

// Tells a warm page which opening of its window it serves (1, 2, ...: the next one while the
// window is closed) and whether the window is open now (window.__orvoWindowOpening and
// window.__orvoWindowOpen, announced by the event "orvo-window-opening"). A page whose window
// opened with it is never told.
std::string window_opening_script(int opening, bool open);

// True once the page has drawn a frame since the probe was first asked for this watch (two
// animation frames, so that the first has reached the screen). Each watch has its own number:
// the frames an earlier watch asked for never answer a later one. Once drawn, each look draws
// one more frame (an invisible change of one pixel's mark), so that the view renders after it.
std::string frame_drawn_probe_script(int watch);

// The link opener's script: clicked links meant for a new window leave through the opener.
std::string open_clicked_links_script();

}  // namespace orvo::framework
