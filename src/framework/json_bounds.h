#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvo::framework {

// The JSON reader copies, compares and writes values by recursion, so a text nested deep
// enough ends the process on its stack, and a pretty writer's output grows with the square
// of the depth. Texts are therefore measured before they are parsed.

// How deeply arrays and objects nest in `text`, strings skipped; the count stops at
// `limit` + 1, so a hostile text costs no more than a look at its first deep branch.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit);

// True when `text` can be given to the reader: no NUL byte (the reader takes one for the
// end of the text and would quietly ignore all after it) and nested at most `limit` deep.
bool within_json_bounds(std::string_view text, std::size_t limit);

// Rewrites in place each \u escape of a lone surrogate (one without its other half) as
// \ufffd, the replacement character: a browser's JSON writer puts out such escapes for a
// string that holds half a pair, and the reader refuses them.
void replace_lone_surrogate_escapes(std::string& text);

}  // namespace orvo::framework
