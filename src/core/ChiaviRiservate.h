#pragma once
// The keys whose values are secret: the passwords the takeover stores in protected form, and any
// key whose name says it holds a password (one a technician added by hand). Their values are
// never shown or logged; they are named, so that a change of them is still seen.
#include <string_view>

namespace pontix::core {

bool chiaveRiservata(std::string_view nome);

}  // namespace pontix::core
