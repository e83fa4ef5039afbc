#pragma once

#include <string>
#include <string_view>

namespace mrl::tool {

/// Whether what has this name is nobody's business: passwords, keys, tokens.
bool isSecretName(std::string_view name);

/// `text` with the passwords of addresses ("http://user:password@host") masked.
std::string withoutPasswords(std::string_view text);

/// The value as it may be shown: masked where the name or an address in it asks for it, and in one line, with
/// control characters as escapes.
std::string shown(std::string_view name, std::string_view value);

} // namespace mrl::tool
