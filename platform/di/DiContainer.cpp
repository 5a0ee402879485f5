/*
 * Turns binding statements into objects and takes those objects through initialisation, ticking
 * and disposal. A statement waits in pending_ until Flush seals it into statements_. Resolving
 * searches this container and then its parents; Materialize then gets the object from the
 * container that holds the binding and wraps it in decorators. ResolveRoots closes the bindings
 * and builds the eager objects, Initialize starts parents before children, and state_ decides
 * which calls are still allowed. The build stack is one unlocked static list, so building belongs
 * to a single thread.
 */
#include "platform/di/DiContainer.h"

#include <algorithm>

#include "platform/di/Installer.h"
#include "platform/di/TypeName.h"
#include "platform/engine/Log.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::di {
namespace {

// The bindings being built right now, innermost last: a binding met again is a cycle.
std::vector<const detail::Binding*>& BuildStack() {
    // Shared by all containers, so a cycle that runs through a child container and its parent is
    // found too.
    static std::vector<const detail::Binding*> stack;
    return stack;
}

// Pops in the destructor, so a provider that throws does not leave its binding on the stack, where
// the next build would report a false cycle.
struct BuildStackEntry {
    explicit BuildStackEntry(const detail::Binding& binding) { BuildStack().push_back(&binding); }
    ~BuildStackEntry() { BuildStack().pop_back(); }
};

std::string IdSuffix(std::string_view id) {
    return id.empty() ? std::string() : " with id \"" + std::string(id) + "\"";
}

// When no concrete type is recorded, the declared contracts stand in for it in messages.
std::string ConcreteName(const detail::Binding& binding) {
    if (binding.concrete) return "'" + TypeName(*binding.concrete) + "'";
    std::string names;
    for (auto& type : binding.declared) names += (names.empty() ? "'" : ", '") + TypeName(type) + "'";
    return names.empty() ? "a binding" : names;
}

std::string ContractNames(std::span<const std::type_index> types) {
    std::string names;
    for (auto& type : types) names += (names.empty() ? "'" : ", '") + TypeName(type) + "'";
    return names;
}

}  // namespace

// --- InjectArguments / InjectContext ------------------------------------------------------

void InjectArguments::Add(std::type_index type, std::shared_ptr<void> value) {
    arguments_.push_back(Argument{type, std::move(value)});
}

void InjectArguments::Append(const InjectArguments& other) {
    arguments_.insert(arguments_.end(), other.arguments_.begin(), other.arguments_.end());
}

// used_ takes its size from the member arguments_, because the parameter has been moved from by
// then; arguments_ must therefore stay declared before used_.
InjectContext::InjectContext(DiContainer& container, std::optional<std::type_index> objectType,
                             InjectArguments arguments)
    : container_(&container),
      objectType_(objectType),
      arguments_(std::move(arguments)),
      used_(arguments_.arguments_.size(), false) {}

std::shared_ptr<DiContainer> InjectContext::ContainerPtr() const {
    return container_->shared_from_this();
}

// Explicit arguments go before the container's bindings, but only for requests without an id. The
// type must match exactly, and each argument is handed out once: with two int arguments, the first
// request for an int gets the first, the second gets the second, and a third goes to the
// container.
std::shared_ptr<void> InjectContext::ResolveErased(std::type_index type, std::string_view id, bool optional) {
    if (id.empty()) {
        for (size_t i = 0; i < arguments_.arguments_.size(); ++i) {
            if (!used_[i] && arguments_.arguments_[i].type == type) {
                used_[i] = true;
                return arguments_.arguments_[i].value;
            }
        }
    }
    return container_->ResolveErased(DiContainer::Request{type, id, objectType_}, optional);
}

// Arguments take no part in list requests; these see only the bindings.
std::vector<std::shared_ptr<void>> InjectContext::ResolveAllErased(std::type_index type, std::string_view id) {
    return container_->ResolveAllErased(DiContainer::Request{type, id, objectType_});
}

// --- Binders ------------------------------------------------------------------------------

detail::Binding& BindingBuilder::Edit() {
    if (binding_->sealed)
        throw DiException("The binding statement of " + ConcreteName(*binding_) +
                          " is already complete and cannot be changed");
    return *binding_;
}

BindingBuilder& BindingBuilder::WithId(std::string id) {
    Edit().id = std::move(id);
    return *this;
}

// The three lifetime setters write the same field, so the last one in a statement counts.
BindingBuilder& BindingBuilder::AsSingle() {
    Edit().lifetime = Lifetime::Single;
    return *this;
}

BindingBuilder& BindingBuilder::AsCached() {
    Edit().lifetime = Lifetime::Cached;
    return *this;
}

BindingBuilder& BindingBuilder::AsTransient() {
    Edit().lifetime = Lifetime::Transient;
    return *this;
}

BindingBuilder& BindingBuilder::NonLazy() {
    Edit().nonLazy = true;
    return *this;
}

BindingBuilder& BindingBuilder::Lazy() {
    Edit().nonLazy = false;
    return *this;
}

BindingBuilder& BindingBuilder::IfNotBound() {
    Edit().ifNotBound = true;
    return *this;
}

// --- Container: creation and statements ---------------------------------------------------

std::shared_ptr<DiContainer> DiContainer::Create() {
    return std::shared_ptr<DiContainer>(new DiContainer(nullptr));
}

DiContainer::DiContainer(DiContainer* parent) : parent_(parent) {}

// The parent links its children by plain pointers and does not own them: the caller must hold the
// returned pointer, or the child is destroyed at once.
std::shared_ptr<DiContainer> DiContainer::CreateSubContainer() {
    CheckUsable();
    auto child = std::shared_ptr<DiContainer>(new DiContainer(this));
    LinkChild(*child);
    return child;
}

void DiContainer::LinkChild(DiContainer& child) {
    child.previousSibling_ = lastChild_;
    child.nextSibling_ = nullptr;
    if (lastChild_)
        lastChild_->nextSibling_ = &child;
    else
        firstChild_ = &child;
    lastChild_ = &child;
    child.linked_ = true;
}

// For a child at either end of the list, the container's own end pointer moves to the neighbour.
// Clearing linked_ keeps the child's destructor from unlinking it a second time.
void DiContainer::UnlinkChild(DiContainer& child) {
    if (child.previousSibling_)
        child.previousSibling_->nextSibling_ = child.nextSibling_;
    else
        firstChild_ = child.nextSibling_;
    if (child.nextSibling_)
        child.nextSibling_->previousSibling_ = child.previousSibling_;
    else
        lastChild_ = child.previousSibling_;
    child.previousSibling_ = child.nextSibling_ = nullptr;
    child.linked_ = false;
}

DiContainer::~DiContainer() {
    // A child still in its parent's list is alive there; leaving first keeps the parent from
    // reaching it while it disposes itself.
    if (linked_ && parent_) parent_->UnlinkChild(*this);
    // An exception that left the destructor would end the process, so it is logged.
    try {
        Dispose();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void DiContainer::CheckUsable() const {
    if (state_ == State::Disposed) throw DiException("The container is disposed");
}

void DiContainer::CheckInstalling(const char* what) const {
    CheckUsable();
    if (state_ != State::Installing)
        throw DiException(std::string(what) + ": the container is already built and its bindings are fixed");
}

// Starting a statement seals the one before it, since only then is it certain that its chain of
// setters has ended. The new one stays pending, open to its builder.
std::shared_ptr<detail::Binding> DiContainer::NewStatement(std::span<const std::type_index> contracts) {
    CheckInstalling("Bind");
    Flush();
    auto binding = std::make_shared<detail::Binding>();
    binding->declared = contracts;
    pending_.push_back(binding);
    return binding;
}

// Must directly follow NewStatement: it marks whatever statement is last in pending_.
void DiContainer::MarkRebind() {
    pending_.back()->rebind = true;
}

void DiContainer::Flush() {
    if (pending_.empty()) return;
    // Taken out first because sealing can come back here: IfNotBound calls HasBinding, which
    // flushes. The nested call then finds an empty list instead of the statements being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& binding : pending) Seal(binding);
}

// Checks a finished statement and enters it into the container's lists. The order matters: Rebind
// first removes the earlier bindings, then IfNotBound looks at what is left, and only a statement
// that survives both gets an order number.
void DiContainer::Seal(const std::shared_ptr<detail::Binding>& binding) {
    auto& b = *binding;
    b.sealed = true;
    if (b.decorated) {
        if (!b.provider)
            throw DiException("Decorate<'" + TypeName(*b.decorated) + "'>() needs With<Decorator>()");
        if (!b.id.empty() || b.Limited() || b.ifNotBound)
            throw DiException("The decorator of '" + TypeName(*b.decorated) +
                              "' takes no id, consumer condition or IfNotBound");
        b.order = nextOrder_++;
        // A decorator joins statements_ but not byContract_, so a plain lookup of its contract
        // does not return it; Materialize finds it through decorators_.
        statements_.push_back(binding);
        if (!decorators_) decorators_ = std::make_unique<decltype(decorators_)::element_type>();
        (*decorators_)[*b.decorated].push_back(binding);
        return;
    }
    if (!b.provider)
        throw DiException("The binding of " + ContractNames(b.declared) +
                          " has no source: give it To<T>(), AsSelf() or a From... method");
    // Only bindings of this container with the same id go; one in a parent stays and is hidden by
    // the new one.
    if (b.rebind)
        for (auto& type : b.declared) RemoveOwn(type, b.id);
    if (b.ifNotBound) {
        bool hadContracts = !b.contracts.Empty();
        // Contracts are dropped one by one. If a statement declares two and one is already bound
        // here or in a parent, it stays for the other; with none left it is discarded.
        b.contracts.EraseIf([&](const detail::Contract& c) { return HasBinding(c.type, b.id); });
        if (hadContracts && b.contracts.Empty()) return;
    }
    if (b.lifetime == Lifetime::Single && b.source == detail::Source::Construct) {
        // One object serves every such statement, so no statement may bring arguments of its own.
        auto [earlier, first] = singleStatements_.Emplace(*b.concrete, binding.get());
        if (!first && (!b.arguments.Empty() || !(*earlier)->arguments.Empty()))
            throw DiException("Two AsSingle bindings build " + ConcreteName(b) +
                              " and one has arguments of its own: they would share one object; use AsCached");
    }
    b.order = nextOrder_++;
    statements_.push_back(binding);
    byContract_.Add(statements_, binding);
}

void DiContainer::RemoveOwn(std::type_index type, const std::string& id) {
    // Marked first and taken after, so that the search does not change the list it walks.
    std::vector<std::shared_ptr<detail::Binding>> taken;
    byContract_.ForEach(statements_, type, [&](const std::shared_ptr<detail::Binding>& binding) {
        if (binding->id == id) taken.push_back(binding);
    });
    for (auto& binding : taken) {
        // The binding loses only this contract and goes on serving its others. Once none is left
        // it is marked as removed, while its entry stays in statements_ for the later loops to
        // skip.
        binding->contracts.EraseIf([&](const detail::Contract& c) { return c.type == type; });
        if (!binding->contracts.Empty()) continue;
        binding->removed = true;
        if (binding->concrete) {
            auto single = singleStatements_.Find(*binding->concrete);
            // The record may belong to another statement for the same class, so it is erased only
            // when it points to this one.
            if (single && *single == binding.get()) singleStatements_.Erase(*binding->concrete);
        }
    }
    byContract_.Forget(type);
}

// Searches this container and its parents and compares only type and id, so a binding limited to
// certain consumers counts as well.
bool DiContainer::HasBinding(std::type_index type, std::string_view id) {
    CheckUsable();
    for (DiContainer* c = this; c; c = c->parent_) {
        c->Flush();
        bool found = false;
        c->byContract_.ForEach(c->statements_, type, [&](const std::shared_ptr<detail::Binding>& binding) {
            if (binding->id == id) found = true;
        });
        if (found) return true;
    }
    return false;
}

// --- Installers and injection -------------------------------------------------------------

DiContainer& IInstaller::Container() const {
    auto container = container_.lock();
    if (!container) throw DiException("The installer '" + TypeName(typeid(*this)) + "' has no container");
    return *container;
}

// The flush before keeps earlier statements ahead of the installer's own in binding order; the one
// after seals the installer's last statement, which has no successor to do it. The installer gets
// a weak reference and so does not keep the container alive.
void DiContainer::Install(IInstaller& installer) {
    CheckInstalling("Install");
    Flush();
    installer.container_ = weak_from_this();
    installer.InstallBindings();
    Flush();
}

void DiContainer::Inject(IInjectable& object, InjectArguments arguments) {
    CheckUsable();
    Flush();
    // The object's own type is passed as the consumer, so bindings limited to that type apply to
    // it.
    InjectContext context(*this, std::type_index(typeid(object)), std::move(arguments));
    object.Construct(context);
}

// While bindings are still being added the object waits for ResolveRoots, so that it can depend on
// a binding made after it was queued. From Built on it is injected at once.
void DiContainer::QueueForInject(std::shared_ptr<IInjectable> object) {
    CheckUsable();
    if (state_ >= State::Built)
        Inject(*object);
    else
        injectQueue_.push_back(std::move(object));
}

// --- Build and lifecycle ------------------------------------------------------------------

void DiContainer::ResolveRoots() {
    CheckUsable();
    if (state_ != State::Installing) return;
    Flush();
    state_ = State::Building;
    // Injecting an object may queue more, so batches are taken until the queue stays empty.
    while (!injectQueue_.empty()) {
        auto queue = std::move(injectQueue_);
        injectQueue_.clear();
        for (auto& object : queue) Inject(*object);
    }
    for (size_t i = 0; i < statements_.size(); ++i) {
        auto binding = statements_[i];
        if (binding->removed) continue;
        if (binding->decorated) {
            // A decorator has nothing to wrap by itself, so an eager one resolves all the bindings
            // of its contract that have no id, which builds it around each.
            if (binding->nonLazy) ResolveAllErased(Request{*binding->decorated, {}, std::nullopt});
        } else if (binding->nonLazy || binding->source == detail::Source::OwnedInstance) {
            // An owned instance exists already, but it passes through Instance even when lazy,
            // because that is where the container adopts it.
            Instance(*binding);
        }
    }
    state_ = State::Built;
}

void DiContainer::Initialize() {
    CheckUsable();
    if (state_ >= State::Initializing) return;
    if (state_ == State::Building) throw DiException("Initialize() was called while the container is being built");
    if (state_ == State::Installing) ResolveRoots();
    // With an uninitialised parent the call only leaves a request. A parent that is already built
    // is started now and comes back to this container from InitializeOwn; one still being
    // installed does so when its own turn comes.
    if (parent_ && !parent_->IsInitialized()) {
        // Parents first: the parent initialises this container right after itself.
        initializeRequested_ = true;
        if (parent_->state_ == State::Built) parent_->Initialize();
        return;
    }
    InitializeOwn();
}

void DiContainer::InitializeOwn() {
    state_ = State::Initializing;
    initializeRequested_ = false;
    for (size_t i = 0; i < statements_.size(); ++i) {
        auto binding = statements_[i];
        // Built before the sort below, so these objects take their place in the same binding
        // order.
        if (!binding->removed && !binding->decorated && binding->startsWithContainer && binding->Owns())
            Instance(*binding);
    }
    // Objects were adopted in the order they were built, with dependencies first. Sorting goes
    // back to the order of the statements: an object of binding 3 is initialised before one of
    // binding 7, even if 7 was built earlier.
    std::stable_sort(toInitialize_.begin(), toInitialize_.end(),
                     [&](size_t a, size_t b) { return owned_[a].bindingOrder < owned_[b].bindingOrder; });
    // Objects created by these calls join the end of the list.
    for (size_t next = 0; next < toInitialize_.size(); ++next) {
        auto initializable = owned_[toInitialize_[next]].roles.initializable;
        initializable->Initialize();
    }
    // Built and initialised, a container mostly just holds its objects: give back what the
    // lists grew beyond that, which counts in a scene of thousands of object containers.
    toInitialize_.clear();
    toInitialize_.shrink_to_fit();
    pending_.shrink_to_fit();
    owned_.shrink_to_fit();
    // Set before children start, because a child's Initialize asks whether its parent is
    // initialised and would otherwise only leave another request.
    state_ = State::Initialized;
    StartTicking();
    // A snapshot: initialising a child may create or destroy others.
    std::vector<std::weak_ptr<DiContainer>> children;
    for (DiContainer* c = firstChild_; c; c = c->nextSibling_)
        if (c->initializeRequested_) children.push_back(c->weak_from_this());
    for (auto& weak : children) {
        auto child = weak.lock();
        // Asked again for each child, since one initialised earlier in this loop may have started
        // or disposed it.
        if (child && child->initializeRequested_ && child->state_ == State::Built) child->Initialize();
    }
}

// Takes over the lifecycle of an object the container owns: it records the roles and joins the
// matching lists. An object already recorded by its address is skipped, so two bindings that yield
// the same one do not initialise or dispose it twice.
void DiContainer::Adopt(const std::shared_ptr<void>& object, const detail::Binding& binding) {
    if (!object || !binding.roles) return;
    auto roles = binding.roles(object);
    if (!roles.Any() || !ownedObjects_.Emplace(object.get(), true).second) return;
    owned_.push_back(Owned{object.get(), roles, binding.order});
    if (roles.tickable) tickables_.push_back(roles.tickable);
    if (roles.lateTickable) lateTickables_.push_back(roles.lateTickable);
    if (roles.initializable) {
        // After start-up there is no later pass to wait for, so the object is initialised here,
        // before the resolve that built it returns.
        if (state_ == State::Initialized)
            roles.initializable->Initialize();
        else
            toInitialize_.push_back(owned_.size() - 1);
    }
    if (state_ == State::Initialized) StartTicking();
}

// The frame hooks are made when the first tickable of their kind exists, so a container without
// any costs nothing per frame. They capture this, which is why Dispose must end them.
void DiContainer::StartTicking() {
    if (!tickHook_ && !tickables_.empty())
        tickHook_ = rx::MainThread().OnFrame(rx::FramePhase::Update, [this] { RunTicks(false); });
    if (!lateTickHook_ && !lateTickables_.empty())
        lateTickHook_ = rx::MainThread().OnFrame(rx::FramePhase::LateUpdate, [this] { RunTicks(true); });
}

void DiContainer::RunTicks(bool late) {
    // Tickables created during this pass start next frame.
    size_t count = late ? lateTickables_.size() : tickables_.size();
    // A tick may dispose the container, which empties these lists; the state is therefore tested
    // before each access.
    for (size_t i = 0; i < count && state_ != State::Disposed; ++i) {
        try {
            if (late) {
                // Copied out of the list, which may grow and move while the call builds new
                // tickables.
                auto tickable = lateTickables_[i];
                tickable->LateTick();
            } else {
                auto tickable = tickables_[i];
                tickable->Tick();
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void DiContainer::Dispose() {
    if (state_ == State::Disposed) return;
    // Set before anything else: a nested Dispose returns at once, and disposal code that tries to
    // resolve from here gets a DiException.
    state_ = State::Disposed;
    if (tickHook_) tickHook_->Dispose();
    if (lateTickHook_) lateTickHook_->Dispose();
    // Newest first. A disposal may destroy other children, which then leave the list themselves;
    // none can join, since this container is disposed.
    while (lastChild_) {
        DiContainer& child = *lastChild_;
        UnlinkChild(child);
        // Held while it disposes: its own objects may hold the last references to it.
        if (auto keep = child.weak_from_this().lock()) child.Dispose();
        child.parent_ = nullptr;
    }
    // Walks backwards through the order of adoption. A dependency resolved during a build is
    // adopted before the object that needed it, so the dependent object is disposed while its
    // dependency still works. A failure is logged and the rest go on.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
        if (!it->roles.disposable) continue;
        try {
            it->roles.disposable->Dispose();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    // A second pass, so LateDispose can count on Dispose having been called on all the owned
    // objects that have it.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
        if (!it->roles.lateDisposable) continue;
        try {
            it->roles.lateDisposable->LateDispose();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    // Drop the objects last, so that none is destroyed before every disposal has run.
    auto statements = std::move(statements_);
    // Moved into locals that end with the function: a destructor that reaches back to the
    // container finds empty lists, not ones that are half destroyed.
    auto owned = std::move(owned_);
    auto singles = std::move(singles_);
    statements_.clear();
    owned_.clear();
    singles_.Clear();
    singleStatements_.Clear();
    ownedObjects_.Clear();
    pending_.clear();
    byContract_.Clear();
    decorators_.reset();
    injectQueue_.clear();
    tickables_.clear();
    lateTickables_.clear();
    toInitialize_.clear();
}

// --- Resolution ---------------------------------------------------------------------------

void DiContainer::CollectOwn(const Request& request, bool preferLimited, std::vector<Match>& matches) {
    std::vector<Match> limited, general;
    byContract_.ForEach(statements_, request.type, [&](const std::shared_ptr<detail::Binding>& binding) {
        if (binding->id != request.id) return;
        auto contract = binding->contracts.Find(request.type);
        if (!contract) return;
        Match match{this, binding, *contract};
        // A limited binding counts only for a request that names a consumer it allows; without a
        // consumer it is passed over.
        if (!binding->Limited()) {
            general.push_back(std::move(match));
        } else if (request.consumer && binding->LimitedTo(*request.consumer)) {
            limited.push_back(std::move(match));
        }
    });
    // For a single request, a binding made for this consumer wins over the general ones, which
    // would otherwise make the result ambiguous.
    if (preferLimited && !limited.empty()) {
        matches.insert(matches.end(), limited.begin(), limited.end());
        return;
    }
    // In binding order when both kinds are listed.
    std::vector<Match> all;
    // std::merge needs both lists sorted already: limited 2 with general 1 and 5 gives 1, 2, 5.
    std::merge(limited.begin(), limited.end(), general.begin(), general.end(), std::back_inserter(all),
               [](const Match& a, const Match& b) { return a.binding->order < b.binding->order; });
    matches.insert(matches.end(), all.begin(), all.end());
}

// The search stops at the nearest container with a match, so a child's binding hides its parent's.
// The optional flag covers only the case where nothing is found; several matches throw either way.
std::shared_ptr<void> DiContainer::ResolveErased(const Request& request, bool optional) {
    CheckUsable();
    std::vector<Match> matches;
    for (DiContainer* c = this; c && matches.empty(); c = c->parent_) {
        c->CheckUsable();
        c->Flush();
        c->CollectOwn(request, true, matches);
    }
    auto describe = [&] {
        return "'" + TypeName(request.type) + "'" + IdSuffix(request.id) +
               (request.consumer ? " for '" + TypeName(*request.consumer) + "'" : std::string());
    };
    if (matches.empty()) {
        if (optional) return nullptr;
        throw DiException("Unable to resolve " + describe() + ": it is not bound in this container or its parents");
    }
    if (matches.size() > 1)
        throw DiException("Unable to resolve " + describe() + ": found " + std::to_string(matches.size()) +
                          " bindings where one was expected");
    return Materialize(matches.front(), request.type);
}

// Unlike the single request, this goes on through all the parents, nearest container first, and
// lists limited and general bindings side by side.
std::vector<std::shared_ptr<void>> DiContainer::ResolveAllErased(const Request& request) {
    CheckUsable();
    std::vector<std::shared_ptr<void>> result;
    for (DiContainer* c = this; c; c = c->parent_) {
        c->CheckUsable();
        c->Flush();
        std::vector<Match> matches;
        c->CollectOwn(request, false, matches);
        for (auto& match : matches) result.push_back(Materialize(match, request.type));
    }
    return result;
}

std::shared_ptr<void> DiContainer::Materialize(const Match& match, std::type_index type) {
    // The object is built and kept by the container that holds the binding, not by the one that
    // was asked, so its dependencies are resolved from there and child containers share it.
    auto object = match.owner->Instance(*match.binding);
    if (!object) return nullptr;
    auto typed = match.contract.cast(object);
    // Decorators of the binding's own container wrap first, then those of each container below it.
    std::vector<DiContainer*> chain;
    // If a grandchild asks for an object of the top container, the chain is grandchild, child,
    // top; walked backwards, the top's decorators end up innermost and the grandchild's outermost.
    for (DiContainer* c = this; c != match.owner; c = c->parent_) chain.push_back(c);
    chain.push_back(match.owner);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!(*it)->decorators_) continue;
        auto found = (*it)->decorators_->find(type);
        if (found == (*it)->decorators_->end()) continue;
        // Copied, because building a decorator runs other code that may dispose the container and
        // with it this map. Within one container the decorator declared last is the outer one.
        auto decorators = found->second;
        for (auto& decorator : decorators) typed = (*it)->Decorated(*decorator, typed);
    }
    return typed;
}

std::shared_ptr<void> DiContainer::Instance(detail::Binding& binding) {
    CheckUsable();
    bool instanceSource =
        binding.source == detail::Source::Instance || binding.source == detail::Source::OwnedInstance;
    // A ready-made instance has nothing to rebuild, so the transient lifetime does not apply to
    // it.
    if (binding.lifetime == Lifetime::Transient && !instanceSource) return Build(binding, binding.arguments);
    // The flag is kept apart from the pointer so that a null result is remembered as well, and the
    // provider does not run again.
    if (binding.hasInstance) return binding.instance;
    bool sharedSingle = binding.lifetime == Lifetime::Single && binding.source == detail::Source::Construct;
    if (sharedSingle) {
        // Another AsSingle statement has already built this class: its object is shared, and it
        // was offered for adoption there, so it is not adopted again.
        if (auto* single = singles_.Find(*binding.concrete)) {
            binding.instance = *single;
            binding.hasInstance = true;
            return binding.instance;
        }
    }
    auto object = Build(binding, binding.arguments);
    // Stored before Adopt, which may call the object's Initialize: if that resolves the same
    // binding, it gets this object instead of building another.
    binding.instance = object;
    binding.hasInstance = true;
    if (sharedSingle) *singles_.Emplace(*binding.concrete, nullptr).first = object;
    if (binding.Owns()) Adopt(object, binding);
    return object;
}

std::shared_ptr<void> DiContainer::Build(detail::Binding& binding, InjectArguments arguments) {
    auto& stack = BuildStack();
    // Finished objects are returned before this point, so a binding met here again is still under
    // construction. With the stack X, A, B and a new request for A, the message starts at the
    // first A and reads A -> B -> A.
    if (std::find(stack.begin(), stack.end(), &binding) != stack.end()) {
        std::string chain;
        auto first = std::find(stack.begin(), stack.end(), &binding);
        for (auto it = first; it != stack.end(); ++it) chain += ConcreteName(**it) + " -> ";
        throw DiException("Circular dependency: " + chain + ConcreteName(binding));
    }
    BuildStackEntry entry(binding);
    InjectContext context(*this, binding.concrete, std::move(arguments));
    return binding.provider(context);
}

std::shared_ptr<void> DiContainer::Decorated(detail::Binding& decorator, const std::shared_ptr<void>& inner) {
    bool cached = decorator.lifetime != Lifetime::Transient;
    if (cached) {
        if (decorator.decorations) {
            // A decorator that is not transient is cached per wrapped object, by address: the same
            // inner object gets the same wrapper, and a different one gets its own.
            auto it = decorator.decorations->find(inner.get());
            if (it != decorator.decorations->end()) return it->second.second;
        }
    }
    // The wrapped object comes first, so that it fills the decorator's dependency on the contract.
    InjectArguments arguments;
    arguments.Add(*decorator.decorated, inner);
    arguments.Append(decorator.arguments);
    auto object = Build(decorator, std::move(arguments));
    // Kept as the contract type, so that the next decorator in Materialize can wrap it in turn.
    auto typed = decorator.contracts.Front().cast(object);
    if (cached) {
        // The wrapped object is kept too, so that its address is not reused while it is a key.
        if (!decorator.decorations) decorator.decorations = std::make_unique<detail::Binding::Decorations>();
        (*decorator.decorations)[inner.get()] = {inner, typed};
        Adopt(object, decorator);
    }
    return typed;
}

}  // namespace korvan::di
