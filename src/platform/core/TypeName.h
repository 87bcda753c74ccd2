#pragma once

#include <string>
#include <typeinfo>

namespace clawline {

/// The unqualified class name of a type ("GameManager"), for logs and the automation protocol.
std::string TypeNameOf(const std::type_info& type);

template <typename T> const std::string& TypeName() {
    static const std::string name = TypeNameOf(typeid(T));
    return name;
}

} // namespace clawline
