#pragma once
// Resources: the assets the program ships with, found by type under a path.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Event.h"

namespace korvan::engine {

// Facade over the running engine's registry; main-thread only. Paths are names separated by "/"
// ("Installers/Core", "Korvan/SpotsSettings"); leading and trailing "/" are ignored. The program
// registers its assets at start-up; they live as long as the runtime.
class Resources {
public:
    // Fails with std::invalid_argument for a null asset or an empty path.
    static void Add(std::string_view path, std::shared_ptr<Asset> asset);

    // The first asset registered at exactly `path` that is a T, else none.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        for (auto& asset : Find(path, false))
            if (auto match = std::dynamic_pointer_cast<T>(asset)) return match;
        return nullptr;
    }
    // Every asset that is a T in `folder` and its subfolders, in registration order.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& asset : Find(folder, true))
            if (auto match = std::dynamic_pointer_cast<T>(asset)) result.push_back(std::move(match));
        return result;
    }

    // Asks every holder of loaded content (textures, meshes, ...) to release what nothing uses.
    static void UnloadUnusedAssets();
    // Raised by UnloadUnusedAssets; holders of loaded content listen.
    static IEvent<>& UnloadingUnusedAssets();

private:
    static std::vector<std::shared_ptr<Asset>> Find(std::string_view path, bool below);
};

}  // namespace korvan::engine
