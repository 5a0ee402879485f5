#pragma once
// Readable type names for the container's error messages and logs.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace korvan::di {

// The demangled name of a type, such as "korvan::SpaceModel".
std::string TypeName(std::type_index type);

template <typename T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace korvan::di
