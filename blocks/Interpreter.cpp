#include "blocks/Interpreter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "blocks/duktape/DuktapeConfig.h"
#include <duktape.h>

#include "platform/rx/FrameScheduler.h"

namespace korvan::blocks {

namespace {
// Instructions between two executor interrupts (the interval our interpreter build uses).
constexpr int64_t kInstructionsPerInterrupt = 256;
// The clock is read at every 16th interrupt: a time-out is seen within about 4,000 instructions.
constexpr int kClockInterruptMask = 15;
constexpr int kMarshalDepth = 32;
constexpr int kMaxHostFunctions = 32767;

[[noreturn]] void FatalHandler(void*, const char* message) {
    // The interpreter has no way back from here; every call that can fail is protected.
    std::fprintf(stderr, "script interpreter fatal error: %s\n", message ? message : "");
    std::abort();
}
}  // namespace

struct Interpreter::Impl {
    enum class Stop { None, Time, Instructions, Host };

    Interpreter* owner = nullptr;
    duk_context* ctx = nullptr;
    Settings settings;
    std::deque<HostFunction> functions;
    int64_t instructions = 0;
    double start = 0.0;
    int ticks = 0;
    Stop stop = Stop::None;
    std::exception_ptr hostError;
    std::string throwMessage;
    int depth = 0;
    uint32_t nextSlot = 1;

    double Now() const {
        if (settings.clock) return settings.clock();
        if (rx::HasMainThread()) return rx::MainThread().RealtimeSinceStartup();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool CheckInterrupt() {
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

    static Impl* Of(duk_context* ctx) {
        duk_memory_functions functions;
        duk_get_memory_functions(ctx, &functions);
        return static_cast<Impl*>(functions.udata);
    }

    // 1: a result was pushed, 0: undefined, -1: a script error with throwMessage, -2: a host error.
    int Dispatch(duk_context* context, int index) {
        try {
            if (settings.constraint) settings.constraint();
            HostCall call(*owner, context);
            functions[static_cast<size_t>(index)](call);
            return call.returned_ ? 1 : 0;
        } catch (const ScriptThrow& error) {
            throwMessage = error.what();
            return -1;
        } catch (...) {
            hostError = std::current_exception();
            stop = Stop::Host;
            return -2;
        }
    }

    static duk_ret_t Trampoline(duk_context* context) {
        Impl* impl = Of(context);
        const int status = impl->Dispatch(context, duk_get_current_magic(context));
        // Without a C file and line, the error carries the calling script's line.
        if (status == -1) duk_error_raw(context, DUK_ERR_ERROR, nullptr, 0, "%s", impl->throwMessage.c_str());
        if (status == -2) duk_error_raw(context, DUK_ERR_ERROR, nullptr, 0, "host function failed");
        return status;
    }

    void PushFunction(const HostFunction& function) {
        if (functions.size() >= static_cast<size_t>(kMaxHostFunctions))
            throw std::length_error("too many host functions in one interpreter");
        functions.push_back(function);
        duk_push_c_function(ctx, &Trampoline, DUK_VARARGS);
        duk_set_magic(ctx, -1, static_cast<duk_int_t>(functions.size() - 1));
    }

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

    static bool Skipped(duk_context* context, duk_idx_t index) {
        return duk_is_undefined(context, index) || duk_is_function(context, index);
    }

    ScriptValue Read(duk_idx_t index, int level = 0) {
        index = duk_normalize_index(ctx, index);
        switch (duk_get_type(ctx, index)) {
        case DUK_TYPE_BOOLEAN: return static_cast<bool>(duk_get_boolean(ctx, index));
        case DUK_TYPE_NUMBER: {
            // Whole numbers cross as integers, so that their JSON text is the script's own.
            const double number = duk_get_number(ctx, index);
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
        while (duk_next(ctx, -1, 1)) {
            if (!Skipped(ctx, -1)) {
                duk_size_t length = 0;
                const char* key = duk_get_lstring(ctx, -2, &length);
                object[std::string(key ? key : "", length)] = Read(-1, level + 1);
            }
            duk_pop_2(ctx);
        }
        duk_pop(ctx);
        return object;
    }

    // The error on top of the stack as the host error it stands for.
    [[noreturn]] void Raise(bool syntax) {
        if (hostError) {
            auto error = hostError;
            hostError = nullptr;
            std::rethrow_exception(error);
        }
        if (stop == Stop::Time)
            throw ScriptLimitError("The script ran longer than " + std::to_string(static_cast<int>(settings.timeoutSeconds)) +
                                   " seconds");
        if (stop == Stop::Instructions) throw ScriptLimitError("The script ran past its instruction budget");
        duk_dup(ctx, -1);
        std::string value = duk_safe_to_string(ctx, -1);  // coerces the copy in place
        duk_pop(ctx);
        int line = 0;
        std::string stack;
        if (duk_is_object(ctx, -1)) {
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
            if (impl.depth++ == 0 && run) {
                impl.stop = Stop::None;
                impl.hostError = nullptr;
                if (impl.settings.constraint) {
                    try {
                        impl.settings.constraint();
                    } catch (...) {
                        --impl.depth;
                        throw;
                    }
                }
            }
        }
        ~Entry() {
            duk_set_top(impl.ctx, top);
            --impl.depth;
        }
    };

    // Calls what is on the stack (function, then `arguments` values); leaves the result on top.
    void CallTop(duk_idx_t arguments) {
        const bool failed = duk_pcall(ctx, arguments) != DUK_EXEC_SUCCESS;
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
        const bool failed = duk_safe_call(ctx, call, &frame, arguments, 1) != DUK_EXEC_SUCCESS;
        if (frame.error) std::rethrow_exception(frame.error);
        if (failed) Raise(false);
    }
};

extern "C" duk_bool_t korvan_duk_exec_timeout_check(void* udata) {
    auto* impl = static_cast<Interpreter::Impl*>(udata);
    return impl && impl->CheckInterrupt() ? 1 : 0;
}

Interpreter::Interpreter(Settings settings) : impl_(std::make_unique<Impl>()), life_(std::make_shared<int>(0)) {
    impl_->owner = this;
    impl_->settings = std::move(settings);
    impl_->ctx = duk_create_heap(nullptr, nullptr, nullptr, impl_.get(), &FatalHandler);
    if (!impl_->ctx) throw std::runtime_error("The script interpreter could not be created");
    impl_->start = impl_->Now();
}

Interpreter::~Interpreter() {
    life_.reset();
    duk_destroy_heap(impl_->ctx);
}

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
    impl_->Compile(source, DUK_COMPILE_EVAL);
    impl_->CallTop(0);
    ScriptValue result;
    auto read = [&] { result = impl_->Read(-1); };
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
        duk_json_decode(impl_->ctx, -1);
        result = impl_->Read(-1);
    };
    impl_->Safe(parse);
    return result;
}

void Interpreter::SetFunction(std::string_view name, HostFunction function) {
    Impl::Entry entry(*impl_, false);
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

void Interpreter::SetType(std::string_view name, HostFunction constructor,
                          const std::vector<std::pair<std::string, HostFunction>>& statics) {
    Impl::Entry entry(*impl_, false);
    duk_context* ctx = impl_->ctx;
    impl_->PushFunction(constructor);
    const duk_idx_t type = duk_get_top_index(ctx);
    for (const auto& [member, function] : statics) {
        impl_->PushFunction(function);
        duk_put_prop_lstring(ctx, type, member.data(), member.size());
    }
    duk_put_global_lstring(ctx, name.data(), name.size());
}

ScriptFunction::~ScriptFunction() {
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

int HostCall::Count() const { return duk_get_top(static_cast<duk_context*>(context_)); }
bool HostCall::IsNumber(int index) const { return duk_is_number(static_cast<duk_context*>(context_), index); }
bool HostCall::IsString(int index) const { return duk_is_string(static_cast<duk_context*>(context_), index); }
bool HostCall::IsFunction(int index) const { return duk_is_function(static_cast<duk_context*>(context_), index); }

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
    if (duk_pnew(ctx, static_cast<duk_idx_t>(arguments.size())) != DUK_EXEC_SUCCESS) {
        std::string message = duk_safe_to_string(ctx, -1);
        duk_pop(ctx);
        throw ScriptThrow(message);
    }
    returned_ = true;
}

void HostCall::Return(const ScriptValue& value) {
    interpreter_.impl_->Push(value);
    returned_ = true;
}

void HostCall::ReturnNumber(double value) {
    duk_push_number(static_cast<duk_context*>(context_), value);
    returned_ = true;
}

}  // namespace korvan::blocks
