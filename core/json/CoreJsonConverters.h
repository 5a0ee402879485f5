#pragma once
// The converters of the runtime core that every serializer gets: new instances of
// SpotResponseJsonConverter, then ColorJsonConverter, the order in which JsonConvertersInstaller
// binds them. (AssetUrlJsonConverter and ReadFloatWriteIntJsonConverter are named by single
// members instead; LessPrecisionVector3JsonConverter is bound with the app's records.)

#include <memory>
#include <vector>

#include "platform/json/JsonConverter.h"

namespace korvan {

std::vector<std::shared_ptr<IJsonConverter>> CoreJsonConverters();

}  // namespace korvan
