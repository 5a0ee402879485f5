/*
 * Keeps the assets as a list of path and asset pairs on the running Core. Add appends under the
 * trimmed path, and Find scans the list in registration order for the Load templates, which filter
 * by type. Several assets may share one path.
 */
#include "platform/engine/Resources.h"

#include <stdexcept>

#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace {

std::string_view Trim(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

void Resources::Add(std::string_view path, std::shared_ptr<Asset> asset) {
    if (!asset) throw std::invalid_argument("no asset given for resource path '" + std::string(path) + "'");
    const std::string_view trimmed = Trim(path);
    if (trimmed.empty()) throw std::invalid_argument("a resource needs a path");
    detail::Core::Current().resources.emplace_back(std::string(trimmed), std::move(asset));
}

std::vector<std::shared_ptr<Asset>> Resources::Find(std::string_view path, bool below) {
    const std::string_view wanted = Trim(path);
    std::vector<std::shared_ptr<Asset>> result;
    for (auto& [entryPath, asset] : detail::Core::Current().resources) {
        const std::string_view entry = entryPath;
        const bool exact = entry == wanted;
        // The character after the folder must be '/', so "Korvan" covers "Korvan/SpotsSettings"
        // but not "KorvanX/A". The size test keeps that index in range, and an empty folder covers
        // every entry.
        const bool inside = below && (wanted.empty() || (entry.size() > wanted.size() && entry.starts_with(wanted) &&
                                                         entry[wanted.size()] == '/'));
        if (exact || inside) result.push_back(asset);
    }
    return result;
}

void Resources::UnloadUnusedAssets() { detail::Core::Current().unloadingUnusedAssets.Invoke(); }

IEvent<>& Resources::UnloadingUnusedAssets() { return detail::Core::Current().unloadingUnusedAssets; }

}  // namespace korvan::engine
