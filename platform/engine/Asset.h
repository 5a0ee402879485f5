#pragma once
// Asset: the base of things the program ships with (settings, installers, templates).

#include <string>
#include <utility>

namespace korvan::engine {

// Assets are shared (std::shared_ptr) and not tied to a scene. Main-thread only.
class Asset {
public:
    virtual ~Asset() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    explicit Asset(std::string name = {}) : name_(std::move(name)) {}
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

private:
    std::string name_;
};

}  // namespace korvan::engine
