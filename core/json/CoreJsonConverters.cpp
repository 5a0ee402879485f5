/*
 * Builds the list anew on each call, so two callers hold separate converter objects and share
 * nothing.
 */
#include "core/json/CoreJsonConverters.h"

#include "core/json/ColorJsonConverter.h"
#include "core/json/SpotResponseJsonConverter.h"

namespace korvan {

std::vector<std::shared_ptr<IJsonConverter>> CoreJsonConverters() {
    return {std::make_shared<SpotResponseJsonConverter>(), std::make_shared<ColorJsonConverter>()};
}

}  // namespace korvan
