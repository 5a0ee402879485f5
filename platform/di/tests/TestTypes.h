#pragma once
// Small types shared by the container tests. Objects write what happens to them into a Journal
// bound in the container, so a test can read the order of events.

#include <memory>
#include <string>
#include <vector>

#include "platform/di/DiContainer.h"

namespace korvan::di::testing {

struct Journal {
    std::vector<std::string> lines;
    void Write(std::string line) { lines.push_back(std::move(line)); }
};

class IService {
public:
    virtual ~IService() = default;
    virtual std::string Name() const = 0;
};

class IOther {
public:
    virtual ~IOther() = default;
};

// A service named by its string argument (or a bound string), for telling bindings apart.
class NamedService : public IService, public IOther {
public:
    using Interfaces = di::Interfaces<IService, IOther>;
    using Inject = di::Inject<di::Optional<std::string>>;
    explicit NamedService(std::shared_ptr<std::string> name) : name_(name ? *name : "named") {}
    std::string Name() const override { return name_; }

private:
    std::string name_;
};

// Journals its construction, initialisation and disposal under the name it is given as an argument.
class Tracked : public IService, public IInitializable, public IDisposable, public ILateDisposable {
public:
    using Interfaces = di::Interfaces<IService>;
    using Inject = di::Inject<Journal, std::string>;
    Tracked(std::shared_ptr<Journal> journal, std::shared_ptr<std::string> name)
        : journal_(std::move(journal)), name_(*name) {
        journal_->Write("new " + name_);
    }
    std::string Name() const override { return name_; }
    void Initialize() override { journal_->Write("init " + name_); }
    void Dispose() override { journal_->Write("dispose " + name_); }
    void LateDispose() override { journal_->Write("late " + name_); }

private:
    std::shared_ptr<Journal> journal_;
    std::string name_;
};

// Binds a Tracked named `name` under IService, single and eager.
inline void BindTracked(DiContainer& container, const std::string& name) {
    container.Bind<IService>().To<Tracked>().AsCached().NonLazy().WithArguments(std::string(name));
}

}  // namespace korvan::di::testing
