/*
 * Hosts one Duktape heap and moves values, functions and objects between it and C++. A run goes
 * through Entry, which balances the stack, then a protected call; errors come back as C++
 * exceptions from Raise. Script calls to the host land in Trampoline, which finds the HostFunction
 * by its magic number and runs it in Dispatch. C++ exceptions must not cross Duktape's frames, so
 * they wait in `hostError` until the protected call has returned. Host objects live in numbered
 * records that tie a script object to a weak or strong reference and are freed by its finalizer.
 */
#include "blocks/Interpreter.h"

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "blocks/duktape/DuktapeConfig.h"
#include <duktape.h>

#include "platform/rx/FrameScheduler.h"

namespace korvan::blocks {

namespace {
// Instructions between two executor interrupts (the interval our interpreter build uses).
constexpr int64_t kInstructionsPerInterrupt = 256;
// The clock is read at every 16th interrupt: a time-out is seen within about 4,000 instructions.
constexpr int kClockInterruptMask = 15;
// Read gives null for an object nested deeper than this, which also ends the walk through a cyclic
// one.
constexpr int kMarshalDepth = 32;
// Duktape keeps a function's magic number in 16 signed bits, so indexes must stay at or below
// 32767.
constexpr int kMaxHostFunctions = 32767;

// The key that marks a host value standing for a script-side thing (HostObjectValue, NewTypeValue).
// A script cannot hand one over: reading a script value drops the key.
constexpr const char* kMarker = "\x01korvan";

// The host objects that host values stand for, by number. Main thread only; entries of ended
// objects are swept out as new ones come in.
struct HostValueRegistry {
    std::unordered_map<uint64_t, std::weak_ptr<IBlocksAPIObject>> objects;
    std::unordered_map<const IBlocksAPIObject*, uint64_t> numbers;
    uint64_t next = 1;
    size_t sinceSweep = 0;

    static HostValueRegistry& Instance() {
        static auto* registry = new HostValueRegistry();  // outlives static destruction
        return *registry;
    }
    // A living object keeps its number. An address alone is no proof, because a new object may sit
    // where an ended one was, so the entry must still lock to this very object.
    uint64_t NumberOf(const std::shared_ptr<IBlocksAPIObject>& object) {
        if (auto known = numbers.find(object.get()); known != numbers.end()) {
            auto entry = objects.find(known->second);
            if (entry != objects.end() && entry->second.lock() == object) return known->second;
        }
        if (++sinceSweep >= 256) {
            sinceSweep = 0;
            std::erase_if(objects, [](const auto& entry) { return entry.second.expired(); });
            std::erase_if(numbers, [this](const auto& entry) { return !objects.count(entry.second); });
        }
        const uint64_t number = next++;
        objects[number] = object;
        numbers[object.get()] = number;
        return number;
    }
    std::shared_ptr<IBlocksAPIObject> Find(uint64_t number) const {
        auto it = objects.find(number);
        return it == objects.end() ? nullptr : it->second.lock();
    }
};

[[noreturn]] void FatalHandler(void*, const char* message) {
    // The interpreter has no way back from here; every call that can fail is protected.
    std::fprintf(stderr, "script interpreter fatal error: %s\n", message ? message : "");
    std::abort();
}
}  // namespace

struct Interpreter::Impl {
    enum class Stop { None, Time, Instructions, Host };

    // A host object handed to the scripts: the script object is stashed while the host object
    // lives (so it keeps its identity) unless the script owns it; its finalizer releases the record.
    struct HostRecord {
        std::weak_ptr<IBlocksAPIObject> weak;
        // The weak reference is set for both kinds of object; this one holds an owned object alive
        // until the script object is collected.
        std::shared_ptr<IBlocksAPIObject> strong;  // owned by the script
        // The object's address as the key in `hostCache`; it is compared, not followed.
        const IBlocksAPIObject* key = nullptr;
        std::vector<int> functions;
        bool stashed = false;
    };

    Interpreter* owner = nullptr;
    duk_context* ctx = nullptr;
    Settings settings;
    // Host functions by the magic number of their script function; released slots are reused.
    std::deque<HostFunction> functions;
    std::vector<int> freeFunctions;
    std::unordered_map<uint32_t, HostRecord> hostObjects;
    // The slot of the stashed script object per host address. An entry may outlive its object, so
    // PushHost checks it against the record's weak reference.
    std::unordered_map<const IBlocksAPIObject*, uint32_t> hostCache;
    size_t pushesSinceSweep = 0;
    int64_t instructions = 0;
    double start = 0.0;
    int ticks = 0;
    // Stays set until the next outermost run, so a script that catches the error is stopped again
    // at the next interrupt.
    Stop stop = Stop::None;
    std::exception_ptr hostError;
    std::string throwMessage;
    int depth = 0;
    // Numbers both host records and the functions held by ScriptFunction. Both are keys in the one
    // global stash, so two counters would overwrite each other's entries.
    uint32_t nextSlot = 1;

    // The three sources start from different zeros; the value has meaning only as a difference to
    // `start`.
    double Now() const {
        if (settings.clock) return settings.clock();
        if (rx::HasMainThread()) return rx::MainThread().RealtimeSinceStartup();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool CheckInterrupt() {
        // Counts in steps of 256: a budget of 1000 is passed at the fourth interrupt, with 1024.
        instructions += kInstructionsPerInterrupt;
        if (stop != Stop::None) return true;
        if (instructions > settings.instructionBudget) {
            stop = Stop::Instructions;
            return true;
        }
        if ((++ticks & kClockInterruptMask) == 0 && Now() - start > settings.timeoutSeconds) {
            stop = Stop::Time;
            return true;
        }
        if (settings.constraint) {
            try {
                settings.constraint();
            } catch (...) {
                hostError = std::current_exception();
                stop = Stop::Host;
                return true;
            }
        }
        return false;
    }

    // The heap's user data is the Impl given at creation. It is the way back from a bare context,
    // also from a coroutine's, as those share one heap.
    static Impl* Of(duk_context* ctx) {
        duk_memory_functions functions;
        duk_get_memory_functions(ctx, &functions);
        return static_cast<Impl*>(functions.udata);
    }

    // 1: a result was pushed, 0: undefined, -1: a script error with throwMessage, -2: a host error.
    int Dispatch(duk_context* context, int index) {
        try {
            // Checked here too, because a script that mostly calls the host may make few
            // interrupts.
            if (settings.constraint) settings.constraint();
            HostCall call(*owner, context);
            // A deque keeps this reference valid when the function registers further host
            // functions at the end; a vector could move it.
            const HostFunction& function = functions[static_cast<size_t>(index)];
            if (!function) throw ScriptThrow("This object is no longer available.");
            function(call);
            return call.returned_ ? 1 : 0;
        } catch (const ScriptThrow& error) {
            // ScriptThrow becomes an error the script may catch. Anything else ends the run and
            // reaches the host unchanged.
            throwMessage = error.what();
            return -1;
        } catch (...) {
            hostError = std::current_exception();
            stop = Stop::Host;
            return -2;
        }
    }

    // duk_error_raw does not return and may skip destructors, so this function holds no C++ object
    // that needs one; the text sits in the Impl.
    static duk_ret_t Trampoline(duk_context* context) {
        Impl* impl = Of(context);
        const int status = impl->Dispatch(context, duk_get_current_magic(context));
        // Without a C file and line, the error carries the calling script's line.
        if (status == -1) duk_error_raw(context, DUK_ERR_ERROR, nullptr, 0, "%s", impl->throwMessage.c_str());
        if (status == -2) duk_error_raw(context, DUK_ERR_ERROR, nullptr, 0, "host function failed");
        return status;
    }

    // Pushes a script function calling `function`; returns its slot.
    int PushFunction(HostFunction function) {
        int index;
        if (!freeFunctions.empty()) {
            index = freeFunctions.back();
            freeFunctions.pop_back();
            functions[static_cast<size_t>(index)] = std::move(function);
        } else {
            if (functions.size() >= static_cast<size_t>(kMaxHostFunctions))
                throw std::length_error("too many host functions in one interpreter");
            functions.push_back(std::move(function));
            index = static_cast<int>(functions.size() - 1);
        }
        // With variable arguments the call's stack holds exactly what the script passed, which
        // HostCall::Count relies on.
        duk_push_c_function(ctx, &Trampoline, DUK_VARARGS);
        duk_set_magic(ctx, -1, static_cast<duk_int_t>(index));
        return index;
    }

    // Swaps the case of the first letter: `Name` gives `name` and the reverse. A name starting
    // with `_` comes back unchanged, which PushHost takes as no alias.
    static std::string OtherCase(std::string name) {
        if (name.empty()) return name;
        const unsigned char first = static_cast<unsigned char>(name[0]);
        name[0] = static_cast<char>(std::isupper(first) ? std::tolower(first) : std::toupper(first));
        return name;
    }

    // The record of the host object a script value stands for; none for other values.
    HostRecord* RecordAt(duk_idx_t index) {
        if (!duk_is_object(ctx, index)) return nullptr;
        duk_get_prop_string(ctx, index, DUK_HIDDEN_SYMBOL("korvanHost"));
        const bool isHost = duk_is_number(ctx, -1);
        const auto slot = isHost ? static_cast<uint32_t>(duk_get_uint(ctx, -1)) : 0u;
        duk_pop(ctx);
        if (!isHost) return nullptr;
        auto it = hostObjects.find(slot);
        return it == hostObjects.end() ? nullptr : &it->second;
    }

    // Called by the collector and by duk_destroy_heap, with the object at index 0. Release ignores
    // a slot that is gone, so a second call changes nothing.
    static duk_ret_t Finalize(duk_context* context) {
        Impl* impl = Of(context);
        duk_get_prop_string(context, 0, DUK_HIDDEN_SYMBOL("korvanHost"));
        if (duk_is_number(context, -1)) impl->Release(static_cast<uint32_t>(duk_get_uint(context, -1)));
        return 0;
    }

    void Release(uint32_t slot) {
        auto it = hostObjects.find(slot);
        if (it == hostObjects.end()) return;
        // Moved out so that the tables are up to date before the last strong reference falls at
        // the end of this function; the host object's destructor may come back into them.
        HostRecord record = std::move(it->second);
        hostObjects.erase(it);
        // The address may by now belong to a newer object with another slot, whose entry must
        // stay.
        if (auto cached = hostCache.find(record.key); cached != hostCache.end() && cached->second == slot)
            hostCache.erase(cached);
        for (int index : record.functions) {
            functions[static_cast<size_t>(index)] = nullptr;
            freeFunctions.push_back(index);
        }
    }

    // Lets go of the stashed script objects of ended host objects, so they can be collected.
    void Unstash(uint32_t slot) {
        auto it = hostObjects.find(slot);
        if (it == hostObjects.end() || !it->second.stashed) return;
        // The record itself stays for Finalize to release. The flag and the cache entry go before
        // the stash entry, because deleting that may run the finalizer at once and erase the
        // record under `it`.
        it->second.stashed = false;
        if (auto cached = hostCache.find(it->second.key); cached != hostCache.end() && cached->second == slot)
            hostCache.erase(cached);
        duk_push_global_stash(ctx);
        duk_del_prop_index(ctx, -1, slot);
        duk_pop(ctx);
    }
    void SweepEnded() {
        // Collected first, as Unstash can lead to erasing from the map being walked.
        std::vector<uint32_t> ended;
        for (const auto& [slot, record] : hostObjects)
            if (record.stashed && record.weak.expired()) ended.push_back(slot);
        for (uint32_t slot : ended) Unstash(slot);
    }

    // Leaves one value on the stack. An owned object gets a fresh script object with a strong
    // reference; one not owned gets the stashed script object again, so `===` holds between two
    // returns of it.
    void PushHost(const std::shared_ptr<IBlocksAPIObject>& object, bool owned) {
        if (!object) {
            duk_push_null(ctx);
            return;
        }
        if (!owned) {
            if (auto cached = hostCache.find(object.get()); cached != hostCache.end()) {
                const uint32_t slot = cached->second;
                auto record = hostObjects.find(slot);
                if (record != hostObjects.end() && record->second.weak.lock() == object) {
                    duk_push_global_stash(ctx);
                    duk_get_prop_index(ctx, -1, slot);
                    duk_remove(ctx, -2);
                    return;
                }
                Unstash(slot);  // an ended object whose address came back
            }
            if (++pushesSinceSweep >= 64) {
                pushesSinceSweep = 0;
                SweepEnded();
            }
        }
        const uint32_t slot = nextSlot++;
        {
            HostRecord& record = hostObjects[slot];
            record.weak = object;
            record.key = object.get();
            if (owned) record.strong = object;
        }
        const duk_idx_t target = duk_push_object(ctx);
        duk_push_uint(ctx, slot);
        duk_put_prop_string(ctx, target, DUK_HIDDEN_SYMBOL("korvanHost"));

        std::weak_ptr<IBlocksAPIObject> weak = object;
        const auto guarded = [&](HostFunction function) -> HostFunction {
            // An owned object lives as long as its record, so its functions need no test.
            if (owned) return function;
            // Script code may keep a function after its host object ended; the call then throws
            // instead of reaching a dead object.
            return [weak, function = std::move(function)](HostCall& call) {
                if (weak.expired()) throw ScriptThrow("This object is no longer available.");
                function(call);
            };
        };
        // Each script function keeps its object reachable, so a slot is released only once
        // nothing can call it any more.
        const auto push = [&](HostFunction function) {
            const int index = PushFunction(guarded(std::move(function)));
            hostObjects[slot].functions.push_back(index);
            duk_dup(ctx, target);
            duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("korvanOwner"));
        };
        auto members = object->Members();
        auto properties = object->Properties();
        std::unordered_set<std::string> names;
        for (const auto& member : members) names.insert(member.first);
        for (const auto& property : properties) names.insert(property.name);
        // A declared name wins over an alias: with both `Size` and `size` declared, neither gets
        // one. With `Size` alone, the script may write either.
        const auto alias = [&](const std::string& name) {
            const std::string other = OtherCase(name);
            return other != name && !names.count(other) ? other : std::string();
        };
        for (auto& [name, function] : members) {
            push(std::move(function));
            if (const auto other = alias(name); !other.empty()) {
                duk_dup_top(ctx);
                duk_put_prop_lstring(ctx, target, other.data(), other.size());
            }
            duk_put_prop_lstring(ctx, target, name.data(), name.size());
        }
        for (auto& property : properties) {
            // Accessors are made anew for the alias, so a writable property with an alias takes
            // four function slots.
            for (const auto& name : {property.name, alias(property.name)}) {
                if (name.empty()) continue;
                // duk_def_prop expects key, getter and setter in this order on the stack. The
                // property is not marked enumerable, so a `for in` loop passes it by.
                duk_uint_t flags = DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE;
                duk_push_lstring(ctx, name.data(), name.size());
                push(property.get);
                if (property.set) {
                    push(property.set);
                    flags |= DUK_DEFPROP_HAVE_SETTER;
                }
                duk_def_prop(ctx, target, flags);
            }
        }
        if (!names.count("toString")) {
            push([weak](HostCall& call) {
                auto alive = weak.lock();
                call.Return(alive ? alive->ToString() : std::string("null"));
            });
            duk_put_prop_string(ctx, target, "toString");
        }
        duk_push_c_function(ctx, &Finalize, 1);
        duk_set_finalizer(ctx, target);
        // The stash reference keeps the script object, with anything the script put on it, while
        // the host object lives. An owned one is left to the collector alone.
        if (!owned) {
            duk_push_global_stash(ctx);
            duk_dup(ctx, target);
            duk_put_prop_index(ctx, -2, slot);
            duk_pop(ctx);
            hostObjects[slot].stashed = true;
            hostCache[object.get()] = slot;
        }
    }

    // Pushes exactly one value. Integers become doubles, the number type of scripts, so those
    // beyond 2 to the 53rd may be rounded.
    void Push(const ScriptValue& value) {
        switch (value.type()) {
        case ScriptValue::value_t::boolean: duk_push_boolean(ctx, value.get<bool>()); break;
        case ScriptValue::value_t::number_integer:
        case ScriptValue::value_t::number_unsigned:
        case ScriptValue::value_t::number_float: duk_push_number(ctx, value.get<double>()); break;
        case ScriptValue::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            duk_push_lstring(ctx, text.data(), text.size());
            break;
        }
        case ScriptValue::value_t::array: {
            const duk_idx_t array = duk_push_array(ctx);
            duk_uarridx_t i = 0;
            for (const auto& item : value) {
                Push(item);
                duk_put_prop_index(ctx, array, i++);
            }
            break;
        }
        case ScriptValue::value_t::object: {
            if (auto marker = value.find(kMarker); marker != value.end()) {
                PushMarked(value, *marker);
                break;
            }
            const duk_idx_t object = duk_push_object(ctx);
            for (const auto& [key, item] : value.items()) {
                Push(item);
                duk_put_prop_lstring(ctx, object, key.data(), key.size());
            }
            break;
        }
        default: duk_push_null(ctx); break;
        }
    }

    // Pushes one value in both forms. A `host` value whose object has ended, or whose number is
    // unknown, becomes null.
    void PushMarked(const ScriptValue& value, const ScriptValue& kind) {
        if (kind == "host") {
            const auto id = value.find("id");
            PushHost(id != value.end() && id->is_number_unsigned()
                         ? HostValueRegistry::Instance().Find(id->get<uint64_t>())
                         : nullptr,
                     false);
            return;
        }
        const auto type = value.value("type", std::string());
        const auto arguments = value.value("arguments", ScriptValue::array());
        duk_get_global_lstring(ctx, type.data(), type.size());
        if (duk_is_constructable(ctx, -1)) {
            for (const auto& argument : arguments) Push(argument);
            // duk_pnew replaces the constructor and its arguments with one value, the object or
            // the error, so the single pop below fits both this failure and a global that is no
            // constructor.
            if (duk_pnew(ctx, static_cast<duk_idx_t>(arguments.size())) == DUK_EXEC_SUCCESS) return;
        }
        duk_pop(ctx);
        Push(value.value("plain", ScriptValue(nullptr)));
    }

    // What JSON.stringify leaves out: such properties vanish from objects and turn to null in
    // arrays, where the positions must hold.
    static bool Skipped(duk_context* context, duk_idx_t index) {
        return duk_is_undefined(context, index) || duk_is_function(context, index);
    }

    ScriptValue Read(duk_idx_t index, int level = 0) {
        // Made absolute, because the pushes below would shift a negative index.
        index = duk_normalize_index(ctx, index);
        switch (duk_get_type(ctx, index)) {
        case DUK_TYPE_BOOLEAN: return static_cast<bool>(duk_get_boolean(ctx, index));
        case DUK_TYPE_NUMBER: {
            // Whole numbers cross as integers, so that their JSON text is the script's own.
            const double number = duk_get_number(ctx, index);
            // 3.0 becomes 3 and 2.5 stays. NaN fails the first test and infinity the second, so
            // both remain doubles. Below 2 to the 53rd a double holds whole numbers exactly, so
            // the cast keeps the value.
            if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
                return static_cast<int64_t>(number);
            return number;
        }
        case DUK_TYPE_STRING: {
            duk_size_t length = 0;
            const char* text = duk_get_lstring(ctx, index, &length);
            return std::string(text, length);
        }
        case DUK_TYPE_OBJECT: break;
        default: return nullptr;
        }
        if (duk_is_function(ctx, index) || level > kMarshalDepth) return nullptr;
        // A host object crosses as its text, or as null once ended; code that needs the object
        // itself uses HostCall::Object.
        if (HostRecord* record = RecordAt(index)) {
            auto alive = record->weak.lock();
            return alive ? ScriptValue(alive->ToString()) : ScriptValue(nullptr);
        }
        if (duk_is_array(ctx, index)) {
            ScriptValue array = ScriptValue::array();
            const duk_size_t length = duk_get_length(ctx, index);
            for (duk_size_t i = 0; i < length; ++i) {
                duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
                array.push_back(Skipped(ctx, -1) ? ScriptValue(nullptr) : Read(-1, level + 1));
                duk_pop(ctx);
            }
            return array;
        }
        ScriptValue object = ScriptValue::object();
        duk_enum(ctx, index, DUK_ENUM_OWN_PROPERTIES_ONLY);
        // Pushes key and value, which may run a script getter that throws. Entries from the host
        // therefore wrap Read in Safe.
        while (duk_next(ctx, -1, 1)) {
            if (!Skipped(ctx, -1)) {
                duk_size_t length = 0;
                const char* key = duk_get_lstring(ctx, -2, &length);
                std::string name(key ? key : "", length);
                if (name != kMarker) object[std::move(name)] = Read(-1, level + 1);
            }
            duk_pop_2(ctx);
        }
        duk_pop(ctx);
        return object;
    }

    // The error on top of the stack as the host error it stands for.
    [[noreturn]] void Raise(bool syntax) {
        // The order matters: a host error or a limit also shows up as a script error on the stack,
        // so those are asked for first.
        if (hostError) {
            auto error = hostError;
            hostError = nullptr;
            std::rethrow_exception(error);
        }
        if (stop == Stop::Time)
            throw ScriptLimitError("The script ran longer than " + std::to_string(static_cast<int>(settings.timeoutSeconds)) +
                                   " seconds");
        if (stop == Stop::Instructions) throw ScriptLimitError("The script ran past its instruction budget");
        // The original must stay an object, since its code, line and stack are read below.
        duk_dup(ctx, -1);
        std::string value = duk_safe_to_string(ctx, -1);  // coerces the copy in place
        duk_pop(ctx);
        int line = 0;
        std::string stack;
        if (duk_is_object(ctx, -1)) {
            // Duktape's own report of too deep nesting, known by its class and exact text; a
            // RangeError with another text stays a ScriptError.
            if (duk_get_error_code(ctx, -1) == DUK_ERR_RANGE_ERROR && value == "RangeError: callstack limit")
                throw ScriptLimitError("The script nested its calls too deeply");
            duk_get_prop_string(ctx, -1, "lineNumber");
            if (duk_is_number(ctx, -1)) line = duk_get_int(ctx, -1);
            duk_pop(ctx);
            duk_get_prop_string(ctx, -1, "stack");
            if (duk_is_string(ctx, -1)) stack = duk_get_string(ctx, -1);
            duk_pop(ctx);
            if (stack == value) stack.clear();
        }
        throw ScriptError(syntax ? ScriptError::Kind::Syntax : ScriptError::Kind::Runtime, std::move(value), line,
                          std::move(stack));
    }

    // Frames one entry from the host: clears what a previous run left, keeps the stack balanced.
    struct Entry {
        Impl& impl;
        duk_idx_t top;
        // `run`: script code runs in this entry, so the constraint applies.
        Entry(Impl& impl, bool run) : impl(impl), top(duk_get_top(impl.ctx)) {
            // A nested run leaves `stop` and `hostError` alone, or it would wipe out an ending
            // already decided for the run around it.
            if (impl.depth++ == 0 && run) {
                impl.stop = Stop::None;
                impl.hostError = nullptr;
                if (impl.settings.constraint) {
                    try {
                        impl.settings.constraint();
                    } catch (...) {
                        // A constructor that throws gets no destructor call, so the depth is put
                        // back by hand.
                        --impl.depth;
                        throw;
                    }
                }
            }
        }
        ~Entry() {
            // Drops what the entry left, so a result must be copied out of the stack before the
            // entry ends.
            duk_set_top(impl.ctx, top);
            --impl.depth;
        }
    };

    // Calls what is on the stack (function, then `arguments` values); leaves the result on top.
    void CallTop(duk_idx_t arguments) {
        const bool failed = duk_pcall(ctx, arguments) != DUK_EXEC_SUCCESS;
        // Tested even after success, because the script may have caught the error of a failed host
        // function.
        if (failed || hostError) Raise(false);
    }

    void Compile(std::string_view source, duk_uint_t flags) {
        duk_push_string(ctx, "code");
        if (duk_pcompile_lstring_filename(ctx, flags, source.data(), source.size()) != 0) Raise(true);
    }

    // Runs `body` as a protected call so interpreter errors in host-side reads cannot escape. The
    // top `arguments` values move into the call's frame, where they are its only values.
    template <class Body>
    void Safe(Body& body, duk_idx_t arguments = 0) {
        struct Frame {
            Body* body;
            std::exception_ptr error;
        } frame{&body, nullptr};
        const auto call = [](duk_context*, void* udata) -> duk_ret_t {
            auto* f = static_cast<Frame*>(udata);
            try {
                (*f->body)();
            } catch (...) {
                f->error = std::current_exception();
            }
            return 0;
        };
        // One result is asked for, so there is one value on top afterwards: the error on failure,
        // where Raise looks for it, or undefined.
        const bool failed = duk_safe_call(ctx, call, &frame, arguments, 1) != DUK_EXEC_SUCCESS;
        if (frame.error) std::rethrow_exception(frame.error);
        if (failed) Raise(false);
    }
};

// Duktape's executor calls this at its interrupts with the heap's user data; 1 makes it throw in
// the running script.
extern "C" duk_bool_t korvan_duk_exec_timeout_check(void* udata) {
    auto* impl = static_cast<Interpreter::Impl*>(udata);
    return impl && impl->CheckInterrupt() ? 1 : 0;
}

Interpreter::Interpreter(Settings settings) : impl_(std::make_unique<Impl>()), life_(std::make_shared<int>(0)) {
    impl_->owner = this;
    impl_->settings = std::move(settings);
    impl_->ctx = duk_create_heap(nullptr, nullptr, nullptr, impl_.get(), &FatalHandler);
    if (!impl_->ctx) throw std::runtime_error("The script interpreter could not be created");
    // Call resets no budget, so the time of a first Call counts from here.
    impl_->start = impl_->Now();
}

Interpreter::~Interpreter() {
    // Expires first: a ScriptFunction destroyed later, such as one captured by a host function in
    // the Impl, then keeps off the heap. The Impl itself must outlive duk_destroy_heap, whose
    // finalizers use its tables.
    life_.reset();
    duk_destroy_heap(impl_->ctx);
}

// Call and ScriptFunction do not come through here, so a row of them shares one budget, with the
// time between them counted, until the host resets it.
void Interpreter::ResetBudgets() {
    impl_->instructions = 0;
    impl_->ticks = 0;
    impl_->start = impl_->Now();
}

void Interpreter::Execute(std::string_view source) {
    // A text run from inside a script (a call executed at once) spends the budgets of that run.
    if (impl_->depth == 0) ResetBudgets();
    Impl::Entry entry(*impl_, true);
    impl_->Compile(source, 0);
    impl_->CallTop(0);
}

ScriptValue Interpreter::Evaluate(std::string_view source) {
    if (impl_->depth == 0) ResetBudgets();
    Impl::Entry entry(*impl_, true);
    // Compiled as eval code, whose result is the value of its last statement.
    impl_->Compile(source, DUK_COMPILE_EVAL);
    impl_->CallTop(0);
    ScriptValue result;
    auto read = [&] { result = impl_->Read(-1); };
    // The 1 moves the result into the protected frame, where `read` finds it at -1.
    impl_->Safe(read, 1);
    return result;
}

ScriptValue Interpreter::Call(std::string_view name, const std::vector<ScriptValue>& arguments) {
    Impl::Entry entry(*impl_, true);
    duk_context* ctx = impl_->ctx;
    duk_get_global_lstring(ctx, name.data(), name.size());
    if (!duk_is_function(ctx, -1))
        throw ScriptError(ScriptError::Kind::Runtime, "TypeError: " + std::string(name) + " is not a function", 0, "");
    for (const auto& argument : arguments) impl_->Push(argument);
    impl_->CallTop(static_cast<duk_idx_t>(arguments.size()));
    ScriptValue result;
    auto read = [&] { result = impl_->Read(-1); };
    impl_->Safe(read, 1);
    return result;
}

bool Interpreter::IsFunction(std::string_view name) {
    Impl::Entry entry(*impl_, false);
    duk_get_global_lstring(impl_->ctx, name.data(), name.size());
    return duk_is_function(impl_->ctx, -1);
}

void Interpreter::SetGlobal(std::string_view name, const ScriptValue& value) {
    Impl::Entry entry(*impl_, false);
    impl_->Push(value);
    duk_put_global_lstring(impl_->ctx, name.data(), name.size());
}

ScriptValue Interpreter::GetGlobal(std::string_view name) {
    Impl::Entry entry(*impl_, false);
    ScriptValue result;
    auto read = [&] {
        // Looked up inside Safe, since a global may be a getter that throws.
        duk_get_global_lstring(impl_->ctx, name.data(), name.size());
        result = impl_->Read(-1);
    };
    impl_->Safe(read);
    return result;
}

std::string Interpreter::GlobalAsJson(std::string_view name) {
    Impl::Entry entry(*impl_, false);
    std::string text;
    auto write = [&] {
        duk_context* ctx = impl_->ctx;
        duk_get_global_lstring(ctx, name.data(), name.size());
        // JSON has no text for these two, so the word `undefined` stands in, as a script would
        // print it.
        if (duk_is_undefined(ctx, -1) || duk_is_function(ctx, -1)) {
            text = "undefined";
            return;
        }
        text = duk_json_encode(ctx, -1);
    };
    impl_->Safe(write);
    return text;
}

ScriptValue Interpreter::ParseJson(std::string_view json) {
    Impl::Entry entry(*impl_, false);
    ScriptValue result;
    auto parse = [&] {
        duk_push_lstring(impl_->ctx, json.data(), json.size());
        // Malformed text throws here and reaches the caller as a runtime ScriptError.
        duk_json_decode(impl_->ctx, -1);
        result = impl_->Read(-1);
    };
    impl_->Safe(parse);
    return result;
}

void Interpreter::SetFunction(std::string_view name, HostFunction function) {
    Impl::Entry entry(*impl_, false);
    // Belongs to no host record, so its slot stays taken for the life of the interpreter, even if
    // the global is replaced.
    impl_->PushFunction(function);
    duk_put_global_lstring(impl_->ctx, name.data(), name.size());
}

void Interpreter::SetObject(std::string_view name, const std::vector<std::pair<std::string, HostFunction>>& members) {
    Impl::Entry entry(*impl_, false);
    duk_context* ctx = impl_->ctx;
    const duk_idx_t object = duk_push_object(ctx);
    for (const auto& [member, function] : members) {
        impl_->PushFunction(function);
        duk_put_prop_lstring(ctx, object, member.data(), member.size());
    }
    duk_put_global_lstring(ctx, name.data(), name.size());
}

void Interpreter::SetObject(std::string_view name, const std::shared_ptr<IBlocksAPIObject>& object) {
    Impl::Entry entry(*impl_, false);
    // Owned: the global keeps it alive. A null object gives an empty script object, so that
    // reading a member yields undefined instead of an error.
    if (object)
        impl_->PushHost(object, true);
    else
        duk_push_object(impl_->ctx);
    duk_put_global_lstring(impl_->ctx, name.data(), name.size());
}

size_t Interpreter::HostObjectCount() const { return impl_->hostObjects.size(); }

void Interpreter::SetType(std::string_view name, HostFunction constructor,
                          const std::vector<std::pair<std::string, HostFunction>>& statics) {
    Impl::Entry entry(*impl_, false);
    duk_context* ctx = impl_->ctx;
    // A function pushed from C can be called with `new`; the statics are plain properties on it.
    impl_->PushFunction(constructor);
    const duk_idx_t type = duk_get_top_index(ctx);
    for (const auto& [member, function] : statics) {
        impl_->PushFunction(function);
        duk_put_prop_lstring(ctx, type, member.data(), member.size());
    }
    duk_put_global_lstring(ctx, name.data(), name.size());
}

// The value holds a number, not the object, and does not keep it alive: an object that ends before
// Push reads the value arrives as null.
ScriptValue HostObjectValue(const std::shared_ptr<IBlocksAPIObject>& object) {
    if (!object) return nullptr;
    return {{kMarker, "host"}, {"id", HostValueRegistry::Instance().NumberOf(object)}};
}

// `arguments` must be an array, as PushMarked hands its items to the constructor. `plain` is used
// where the type is missing or its constructor fails.
ScriptValue NewTypeValue(std::string_view type, ScriptValue arguments, ScriptValue plain) {
    return {{kMarker, "new"}, {"type", std::string(type)}, {"arguments", std::move(arguments)}, {"plain", std::move(plain)}};
}

ScriptFunction::~ScriptFunction() {
    // The interpreter, and with it the heap, is gone; `interpreter_` must not be followed.
    if (owner_.expired()) return;
    duk_context* ctx = interpreter_->impl_->ctx;
    const duk_idx_t top = duk_get_top(ctx);
    duk_push_global_stash(ctx);
    duk_del_prop_index(ctx, -1, slot_);
    duk_set_top(ctx, top);
}

ScriptValue ScriptFunction::Call(const std::vector<ScriptValue>& arguments) {
    if (owner_.expired()) return nullptr;
    auto& impl = *interpreter_->impl_;
    Interpreter::Impl::Entry entry(impl, true);
    duk_push_global_stash(impl.ctx);
    // Stack: stash, function, `this` as undefined, then the arguments. The call consumes all but
    // the stash, which Entry removes. The stack holds the function, so it survives a callback that
    // drops this very ScriptFunction.
    duk_get_prop_index(impl.ctx, -1, slot_);
    duk_push_undefined(impl.ctx);
    for (const auto& argument : arguments) impl.Push(argument);
    const bool failed = duk_pcall_method(impl.ctx, static_cast<duk_idx_t>(arguments.size())) != DUK_EXEC_SUCCESS;
    if (failed || impl.hostError) impl.Raise(false);
    ScriptValue result;
    auto read = [&] { result = impl.Read(-1); };
    impl.Safe(read, 1);
    return result;
}

ScriptValue ScriptFunction::CallWithObject(const std::shared_ptr<IBlocksAPIObject>& argument) {
    if (owner_.expired()) return nullptr;
    auto& impl = *interpreter_->impl_;
    Interpreter::Impl::Entry entry(impl, true);
    duk_push_global_stash(impl.ctx);
    duk_get_prop_index(impl.ctx, -1, slot_);
    duk_push_undefined(impl.ctx);
    // Passed as owned, so the script may keep it after the host has let go.
    impl.PushHost(argument, true);
    const bool failed = duk_pcall_method(impl.ctx, 1) != DUK_EXEC_SUCCESS;
    if (failed || impl.hostError) impl.Raise(false);
    ScriptValue result;
    auto read = [&] { result = impl.Read(-1); };
    impl.Safe(read, 1);
    return result;
}

// This is the stack height, so it counts pushed results as well; arguments have to be read before
// a Return method is called.
int HostCall::Count() const { return duk_get_top(static_cast<duk_context*>(context_)); }
bool HostCall::IsNumber(int index) const { return duk_is_number(static_cast<duk_context*>(context_), index); }
bool HostCall::IsString(int index) const { return duk_is_string(static_cast<duk_context*>(context_), index); }
bool HostCall::IsFunction(int index) const { return duk_is_function(static_cast<duk_context*>(context_), index); }

// No coercion: the text "5" and a missing argument both give NaN.
double HostCall::Number(int index) const {
    auto* ctx = static_cast<duk_context*>(context_);
    return duk_is_number(ctx, index) ? duk_get_number(ctx, index) : std::nan("");
}

std::string HostCall::String(int index) const {
    auto* ctx = static_cast<duk_context*>(context_);
    if (index >= duk_get_top(ctx)) return "undefined";
    duk_dup(ctx, index);
    std::string text = duk_safe_to_string(ctx, -1);
    duk_pop(ctx);
    return text;
}

ScriptValue HostCall::Value(int index) const {
    if (index >= Count()) return nullptr;
    return interpreter_.impl_->Read(index);
}

std::shared_ptr<ScriptFunction> HostCall::Function(int index) const {
    auto* ctx = static_cast<duk_context*>(context_);
    if (!duk_is_function(ctx, index)) return nullptr;
    auto& impl = *interpreter_.impl_;
    // The stash entry keeps the function alive until the ScriptFunction is destroyed, and `life_`
    // tells that one whether the heap still exists.
    const uint32_t slot = impl.nextSlot++;
    duk_push_global_stash(ctx);
    duk_dup(ctx, index);
    duk_put_prop_index(ctx, -2, slot);
    duk_pop(ctx);
    return std::shared_ptr<ScriptFunction>(new ScriptFunction(interpreter_.life_, &interpreter_, slot));
}

void HostCall::ReturnNew(std::string_view type, const std::vector<ScriptValue>& arguments) {
    auto* ctx = static_cast<duk_context*>(context_);
    duk_get_global_lstring(ctx, type.data(), type.size());
    if (!duk_is_constructable(ctx, -1)) {
        duk_pop(ctx);
        throw ScriptThrow(std::string(type) + " is not a type");
    }
    for (const auto& argument : arguments) interpreter_.impl_->Push(argument);
    // Protected, so that a constructor's error comes back here and goes on as a ScriptThrow with
    // its text.
    if (duk_pnew(ctx, static_cast<duk_idx_t>(arguments.size())) != DUK_EXEC_SUCCESS) {
        std::string message = duk_safe_to_string(ctx, -1);
        duk_pop(ctx);
        throw ScriptThrow(message);
    }
    returned_ = true;
}

std::shared_ptr<IBlocksAPIObject> HostCall::Object(int index) const {
    if (index >= Count()) return nullptr;
    auto* record = interpreter_.impl_->RecordAt(index);
    return record ? record->weak.lock() : nullptr;
}

std::optional<std::vector<std::shared_ptr<IBlocksAPIObject>>> HostCall::Objects(int index) const {
    auto* ctx = static_cast<duk_context*>(context_);
    if (index >= Count() || !duk_is_array(ctx, index)) return std::nullopt;
    std::vector<std::shared_ptr<IBlocksAPIObject>> objects;
    const auto length = static_cast<duk_uarridx_t>(duk_get_length(ctx, index));
    for (duk_uarridx_t i = 0; i < length; ++i) {
        duk_get_prop_index(ctx, index, i);
        auto* record = interpreter_.impl_->RecordAt(-1);
        // Entries that stand for no living host object stay as null, so positions match the
        // script's array; no array at all gives an empty optional.
        objects.push_back(record ? record->weak.lock() : nullptr);
        duk_pop(ctx);
    }
    return objects;
}

bool HostCall::IsNullOrUndefined(int index) const {
    return index >= Count() || duk_is_null_or_undefined(static_cast<duk_context*>(context_), index);
}

void HostCall::ReturnObject(const std::shared_ptr<IBlocksAPIObject>& object, bool owned) {
    interpreter_.impl_->PushHost(object, owned);
    returned_ = true;
}

void HostCall::ReturnObjects(const std::vector<std::shared_ptr<IBlocksAPIObject>>& objects) {
    auto* ctx = static_cast<duk_context*>(context_);
    const duk_idx_t array = duk_push_array(ctx);
    duk_uarridx_t i = 0;
    for (const auto& object : objects) {
        interpreter_.impl_->PushHost(object, false);
        duk_put_prop_index(ctx, array, i++);
    }
    returned_ = true;
}

void HostCall::ReturnThis() {
    duk_push_this(static_cast<duk_context*>(context_));
    returned_ = true;
}

// The result is whatever lies on top when Dispatch ends, so after two returns the second counts.
void HostCall::Return(const ScriptValue& value) {
    interpreter_.impl_->Push(value);
    returned_ = true;
}

void HostCall::ReturnNumber(double value) {
    duk_push_number(static_cast<duk_context*>(context_), value);
    returned_ = true;
}

}  // namespace korvan::blocks
