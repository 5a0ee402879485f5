#pragma once
// One JavaScript interpreter with run budgets: a time-out, an instruction budget and a nesting
// limit, all enforced by the interpreter itself, plus an optional constraint checked before the
// script goes on. Main thread only; the interpreter is not shared between threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/ScriptValue.h"

namespace korvan::blocks {

// An error of script code: a thrown value, a reference or type error, or a syntax error of the
// parser. `line` is 1-based (0 when the value carries none); the interpreter gives no column.
class ScriptError : public std::runtime_error {
public:
    enum class Kind { Runtime, Syntax };
    ScriptError(Kind kind, std::string value, int line, std::string stack)
        : std::runtime_error(value), kind(kind), value(std::move(value)), line(line), stack(std::move(stack)) {}
    Kind kind;
    std::string value;  // the error value as text
    int line;
    std::string stack;  // the script stack, empty when the value has none
};

// A run stopped by one of its budgets (time-out, instructions, nesting).
class ScriptLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Interpreter;
class IBlocksAPIObject;

// A script function kept alive by the host (a timer's callback); released with the handle.
class ScriptFunction {
public:
    ~ScriptFunction();
    ScriptFunction(const ScriptFunction&) = delete;
    ScriptFunction& operator=(const ScriptFunction&) = delete;
    // Calls the function with `this` undefined and the given arguments; errors as Interpreter::Call.
    ScriptValue Call(const std::vector<ScriptValue>& arguments = {});
    // The same with one host object as the argument (owned by the script, as ReturnObject's).
    ScriptValue CallWithObject(const std::shared_ptr<IBlocksAPIObject>& argument);

private:
    friend class Interpreter;
    friend class HostCall;
    ScriptFunction(std::weak_ptr<void> owner, Interpreter* interpreter, uint32_t slot)
        : owner_(std::move(owner)), interpreter_(interpreter), slot_(slot) {}
    std::weak_ptr<void> owner_;  // the interpreter's life token: a handle outliving it does nothing
    Interpreter* interpreter_;
    uint32_t slot_;
};

// The arguments and the result of one call of a host function. Valid during the call only.
class HostCall {
public:
    int Count() const;
    bool IsNumber(int index) const;
    bool IsString(int index) const;
    bool IsFunction(int index) const;
    double Number(int index) const;  // NaN when not a number
    std::string String(int index) const;  // the value written as text
    ScriptValue Value(int index) const;   // marshalled
    std::shared_ptr<ScriptFunction> Function(int index) const;  // none when not a function
    // The host object an argument stands for; none for any other value, or when it has ended.
    std::shared_ptr<IBlocksAPIObject> Object(int index) const;
    // The elements of an array argument as host objects (none for the other elements); none
    // when the argument is not an array.
    std::optional<std::vector<std::shared_ptr<IBlocksAPIObject>>> Objects(int index) const;
    bool IsNullOrUndefined(int index) const;
    // The result; undefined unless one of these is called.
    // `new type(arguments...)` of the global type `type`: a script value type such as Vector3.
    void ReturnNew(std::string_view type, const std::vector<ScriptValue>& arguments);
    void Return(const ScriptValue& value);
    void ReturnNumber(double value);
    // A host object as the result (none: null). The same object is the same script object each
    // time while it lives. `owned`: the script keeps it alive until it lets go of it; otherwise it
    // belongs to the host, and calls after it ended raise a script error.
    void ReturnObject(const std::shared_ptr<IBlocksAPIObject>& object, bool owned = false);
    void ReturnObjects(const std::vector<std::shared_ptr<IBlocksAPIObject>>& objects);
    // The object the function was called on (for chaining).
    void ReturnThis();

private:
    friend class Interpreter;
    HostCall(Interpreter& interpreter, void* context) : interpreter_(interpreter), context_(context) {}
    Interpreter& interpreter_;
    void* context_;
    bool returned_ = false;
};

// Throwing this from a host function raises a catchable script error with the message; any other
// exception stops the run and reaches the caller of the run unchanged.
class ScriptThrow : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using HostFunction = std::function<void(HostCall&)>;

// A host object published to scripts: its functions and accessor properties by name. Scripts find
// each member under its name and under the name with the first letter in the other case.
class IBlocksAPIObject {
public:
    struct Property {
        std::string name;
        HostFunction get;
        HostFunction set;  // none: read-only, an assignment is ignored
    };
    virtual ~IBlocksAPIObject() = default;
    virtual std::vector<std::pair<std::string, HostFunction>> Members() = 0;
    virtual std::vector<Property> Properties() { return {}; }
    // The object's text in scripts (String(object)) and wherever it is read as a value.
    virtual std::string ToString() { return "[object]"; }
};

// Script-side things inside a host value (an event's parameters, a result): a host object, handed
// over as HostCall::ReturnObject does (owned by the host), and a new instance of a global script
// type. They take their script form when the value enters an interpreter; `plain` stands in where
// the interpreter has no such type. Read back from a script they are ordinary values.
ScriptValue HostObjectValue(const std::shared_ptr<IBlocksAPIObject>& object);
ScriptValue NewTypeValue(std::string_view type, ScriptValue arguments, ScriptValue plain);

class Interpreter {
public:
    struct Settings {
        double timeoutSeconds = 4.0;           // wall time of one run
        int64_t instructionBudget = 25000;     // bytecode instructions of one run
        std::function<double()> clock;         // seconds; the main thread's real time when empty
        // Checked before each run, at every host function call and every few hundred instructions;
        // throwing from it stops the run with that error.
        std::function<void()> constraint;
    };

    explicit Interpreter(Settings settings);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Restarts the time-out and instruction budgets; every Execute and Evaluate does it itself.
    void ResetBudgets();

    // Runs a script text with fresh budgets; inside a run (from a host function) it goes on with
    // that run's budgets. Fails with ScriptError, ScriptLimitError, or the error a host function
    // or the constraint raised.
    void Execute(std::string_view source);
    ScriptValue Evaluate(std::string_view source);
    // Calls the global function `name`; fails with ScriptError when it is not a function.
    ScriptValue Call(std::string_view name, const std::vector<ScriptValue>& arguments = {});
    bool IsFunction(std::string_view name);

    void SetGlobal(std::string_view name, const ScriptValue& value);
    ScriptValue GetGlobal(std::string_view name);
    // JSON.stringify of the global; "undefined" when it has no JSON form.
    std::string GlobalAsJson(std::string_view name);
    // JSON.parse in this interpreter, marshalled back; fails with ScriptError when it does not parse.
    ScriptValue ParseJson(std::string_view text);

    void SetFunction(std::string_view name, HostFunction function);
    // A global object whose members are host functions.
    void SetObject(std::string_view name, const std::vector<std::pair<std::string, HostFunction>>& members);
    // A global that is the host object (as HostCall::ReturnObject, owned by the host).
    void SetObject(std::string_view name, const std::shared_ptr<IBlocksAPIObject>& object);
    // How many host objects the scripts can still reach (for tests of their release).
    size_t HostObjectCount() const;

    // A global constructor: `new name(...)` and `name(...)` give the constructor's result; the
    // statics are members of the constructor.
    void SetType(std::string_view name, HostFunction constructor,
                 const std::vector<std::pair<std::string, HostFunction>>& statics);

    struct Impl;

private:
    friend class ScriptFunction;
    friend class HostCall;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<void> life_;
};

}  // namespace korvan::blocks
