#pragma once

#include <string>
#include <vector>

namespace orvo::framework {

// Connects the page to its window's bridge object and offers the transport the pages'
// platform module uses (window.__orvoTransport, a promise).
std::string bridge_bootstrap_script();

// The framework's global page interface and the entries of its three plug-ins, in that order.
std::vector<std::string> framework_page_scripts();

// The link opener's script: clicked links meant for a new window leave through the opener.
std::string open_clicked_links_script();

}  // namespace orvo::framework
