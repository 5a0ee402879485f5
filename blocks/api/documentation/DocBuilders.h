/*
 * Each helper wraps one record constructor in a shared pointer, so a documentation tree can be
 * written as nested calls. Parameters are gathered in a Params list and handed to a function
 * helper; the resulting DocPtr values then go into the mappings of an object or module record.
 * Helpers that take a class name yield Object-typed records, the others take a BDType.
 */
#pragma once
// Short forms for building documentation records of script objects.

#include <memory>
#include <string>
#include <vector>

#include "blocks/api/documentation/Documentation.h"

namespace korvan::blocks::docs::build {

using Params = std::vector<std::shared_ptr<BDParam>>;

inline std::shared_ptr<BDParam> Param(const char* version, const char* name, const std::string& description,
                                      BDType type, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDParam>(version, name, description, type, BDAttribute::Read, blockly);
}
// `className` must not be null, because a std::string is built from it.
inline std::shared_ptr<BDParam> ClassParam(const char* version, const char* name, const std::string& description,
                                           const char* className, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDParam>(version, name, description, std::string(className), BDAttribute::Read, blockly);
}
// Type comes before description here, the reverse of Param. Properties default to ReadWrite,
// whereas BDVar by itself defaults to Read.
inline DocPtr Var(const char* version, const char* name, BDType type, const std::string& description,
                  BDAttribute attribute = BDAttribute::ReadWrite) {
    return std::make_shared<BDVar>(version, name, type, description, attribute);
}
inline DocPtr ClassVar(const char* version, const char* name, const char* className, const std::string& description,
                       BDAttribute attribute = BDAttribute::ReadWrite) {
    return std::make_shared<BDVar>(version, name, std::string(className), description, attribute);
}
inline DocPtr Func(const char* version, const char* name, const std::string& description, Params params = {},
                   BDType result = BDType::None, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    // The record starts as non-static; a static BDObject marks it when it takes it in. Leaving out
    // `params` stores an empty list rather than an absent one, and children() is empty either way.
    return std::make_shared<BDFunc>(version, name, result, description, std::move(params), false, blockly);
}
inline DocPtr ClassFunc(const char* version, const char* name, const char* resultClass, const std::string& description,
                        Params params = {}, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDFunc>(version, name, std::string(resultClass), description, std::move(params), false,
                                    blockly);
}

}  // namespace korvan::blocks::docs::build
