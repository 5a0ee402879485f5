#pragma once
// Readable type names for error messages and logs.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace korvan {

// The demangled name of a type, such as "korvan::SpaceModel"; the raw name where demangling fails.
std::string TypeName(std::type_index type);

template <typename T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace korvan
