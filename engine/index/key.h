// Key bytes: typed values encoded so that comparing the bytes as unsigned strings orders them as
// Compare (value.h) would, which lets TOrder stay ignorant of types. Each value starts with a kind
// byte (null first); text drops trailing blanks and ends with a terminator, so that the parts of a
// compound key line up and a text that is a prefix of another sorts first. Numbers of every width
// share one encoding (as doubles), dates and timestamps share the instant they stand for.
#pragma once

#include "engine/value.h"

#include <string>
#include <string_view>

namespace engine::index {

// Appends one key part; text is folded first under coCaseInsensitive.
void AppendKey(std::string& Key, const TValue& Value, TCollation Collation = coExact);

// Appends the bytes every key whose text part starts with Prefix begins with (no terminator), for
// partial-key searches through TOrder::PrefixRange. Blanks at the end of Prefix do not count, as
// they do not in stored keys.
void AppendTextPrefix(std::string& Key, std::string_view Prefix, TCollation Collation = coExact);

} // namespace engine::index
