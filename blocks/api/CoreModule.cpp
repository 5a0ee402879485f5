/*
 * Gives scripts their value types (Vector2, Vector3, Vector4, Quaternion and Color), the LoopType
 * and EaseType constants, the Application object and the Util helper. The types are written in
 * script and run as source, while rotation math stays in C++: the source takes a temporary global
 * as its `native` argument and then deletes that global, so the mappings must be applied in the
 * order Register lists them. The C++ constant tables are turned into script source, and the ease
 * table also feeds the documentation. The second half only builds documentation records; most of
 * their text is written by hand and has to be changed together with the script types.
 */
#include "blocks/api/CoreModule.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace korvan::blocks {

namespace {

// The value types. `native` holds the rotation math of the engine; the script keeps it private.
constexpr const char* kValueTypes = R"JS(
(function (global, native) {
  'use strict';
  var hidden = ['prototype', 'length', 'name', 'constructor', 'caller', 'arguments'];
  function num(v, d) { return typeof v === 'number' ? v : (v === undefined || v === null ? d : Number(v)); }
  function clamp01(t) { t = num(t, 0); return t < 0 ? 0 : (t > 1 ? 1 : t); }
  function fmt(v) { return v.toFixed(2); }
  function getter(target, name, get, set) {
    Object.defineProperty(target, name, {get: get, set: set, enumerable: false, configurable: true});
  }
  // Every member also under its name with the first letter in the other case.
  function bothCases(target) {
    Object.getOwnPropertyNames(target).forEach(function (name) {
      if (hidden.indexOf(name) >= 0) return;
      var c = name.charAt(0);
      var other = (c === c.toUpperCase() ? c.toLowerCase() : c.toUpperCase()) + name.slice(1);
      if (other === name || Object.prototype.hasOwnProperty.call(target, other)) return;
      Object.defineProperty(target, other, Object.getOwnPropertyDescriptor(target, name));
    });
  }
  function publish(name, type) {
    bothCases(type);
    bothCases(type.prototype);
    Object.defineProperty(global, name, {value: type, writable: true, enumerable: false, configurable: true});
  }

  function Vector2(x, y) {
    if (!(this instanceof Vector2)) return new Vector2(x, y);
    this.x = num(x, 0); this.y = num(y, 0);
  }
  getter(Vector2.prototype, 'magnitude', function () { return Math.sqrt(this.x * this.x + this.y * this.y); });
  getter(Vector2.prototype, 'normalized', function () {
    var m = this.magnitude;
    return m > 1e-5 ? new Vector2(this.x / m, this.y / m) : new Vector2(0, 0);
  });
  Vector2.prototype.toString = function () { return '(' + fmt(this.x) + ', ' + fmt(this.y) + ')'; };
  Vector2.Dot = function (a, b) { return a.x * b.x + a.y * b.y; };
  Vector2.Distance = function (a, b) { return new Vector2(a.x - b.x, a.y - b.y).magnitude; };
  Vector2.Lerp = function (a, b, t) { t = clamp01(t); return new Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); };
  getter(Vector2, 'zero', function () { return new Vector2(0, 0); });
  getter(Vector2, 'one', function () { return new Vector2(1, 1); });
  publish('Vector2', Vector2);

  function Vector3(x, y, z) {
    if (!(this instanceof Vector3)) return new Vector3(x, y, z);
    this.x = num(x, 0); this.y = num(y, 0); this.z = num(z, 0);
  }
  getter(Vector3.prototype, 'magnitude', function () {
    return Math.sqrt(this.x * this.x + this.y * this.y + this.z * this.z);
  });
  getter(Vector3.prototype, 'normalized', function () {
    var m = this.magnitude;
    return m > 1e-5 ? new Vector3(this.x / m, this.y / m, this.z / m) : new Vector3(0, 0, 0);
  });
  Vector3.prototype.toString = function () { return '(' + fmt(this.x) + ', ' + fmt(this.y) + ', ' + fmt(this.z) + ')'; };
  Vector3.Dot = function (a, b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  Vector3.Cross = function (a, b) {
    return new Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  Vector3.Distance = function (a, b) { return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude; };
  Vector3.Lerp = function (a, b, t) {
    t = clamp01(t);
    return new Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  };
  Vector3.Angle = function (from, to) {
    var d = Math.sqrt(Vector3.Dot(from, from) * Vector3.Dot(to, to));
    if (d < 1e-15) return 0;
    var c = Vector3.Dot(from, to) / d;
    return Math.acos(c < -1 ? -1 : (c > 1 ? 1 : c)) * 180 / Math.PI;
  };
  [['back', 0, 0, -1], ['down', 0, -1, 0], ['forward', 0, 0, 1], ['left', -1, 0, 0], ['one', 1, 1, 1],
   ['up', 0, 1, 0], ['right', 1, 0, 0], ['zero', 0, 0, 0]].forEach(function (e) {
    getter(Vector3, e[0], function () { return new Vector3(e[1], e[2], e[3]); });
  });
  publish('Vector3', Vector3);

  function Vector4(x, y, z, w) {
    if (!(this instanceof Vector4)) return new Vector4(x, y, z, w);
    this.x = num(x, 0); this.y = num(y, 0); this.z = num(z, 0); this.w = num(w, 0);
  }
  getter(Vector4.prototype, 'magnitude', function () { return Math.sqrt(Vector4.Dot(this, this)); });
  getter(Vector4.prototype, 'normalized', function () {
    var m = this.magnitude;
    return m > 1e-5 ? new Vector4(this.x / m, this.y / m, this.z / m, this.w / m) : new Vector4(0, 0, 0, 0);
  });
  Vector4.prototype.toString = function () {
    return '(' + fmt(this.x) + ', ' + fmt(this.y) + ', ' + fmt(this.z) + ', ' + fmt(this.w) + ')';
  };
  Vector4.Dot = function (a, b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; };
  Vector4.Distance = function (a, b) { return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude; };
  Vector4.Lerp = function (a, b, t) {
    t = clamp01(t);
    return new Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
  };
  getter(Vector4, 'zero', function () { return new Vector4(0, 0, 0, 0); });
  getter(Vector4, 'one', function () { return new Vector4(1, 1, 1, 1); });
  publish('Vector4', Vector4);

  function Quaternion(x, y, z, w) {
    if (!(this instanceof Quaternion)) return new Quaternion(x, y, z, w);
    this.x = num(x, 0); this.y = num(y, 0); this.z = num(z, 0); this.w = num(w, 0);
  }
  function quaternion(q) { return new Quaternion(q[0], q[1], q[2], q[3]); }
  function assign(target, q) { target.x = q[0]; target.y = q[1]; target.z = q[2]; target.w = q[3]; return target; }
  getter(Quaternion, 'identity', function () { return new Quaternion(0, 0, 0, 1); });
  getter(Quaternion.prototype, 'eulerAngles', function () {
    var e = native.toEuler(this.x, this.y, this.z, this.w);
    return new Vector3(e[0], e[1], e[2]);
  }, function (v) { assign(this, native.euler(num(v.x, 0), num(v.y, 0), num(v.z, 0))); });
  Quaternion.prototype.setLookRotation = function (view, up) {
    up = up || Vector3.up;
    return assign(this, native.look(num(view.x, 0), num(view.y, 0), num(view.z, 0), num(up.x, 0), num(up.y, 0),
                                    num(up.z, 0)));
  };
  Quaternion.prototype.toString = function () {
    return '(' + fmt(this.x) + ', ' + fmt(this.y) + ', ' + fmt(this.z) + ', ' + fmt(this.w) + ')';
  };
  Quaternion.Euler = function (x, y, z) {
    if (x !== null && typeof x === 'object') return quaternion(native.euler(num(x.x, 0), num(x.y, 0), num(x.z, 0)));
    return quaternion(native.euler(num(x, 0), num(y, 0), num(z, 0)));
  };
  Quaternion.Slerp = function (a, b, t) {
    return quaternion(native.slerp(a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, clamp01(t)));
  };
  publish('Quaternion', Quaternion);

  function Color(r, g, b, a) {
    if (!(this instanceof Color)) return new Color(r, g, b, a);
    this.r = num(r, 0); this.g = num(g, 0); this.b = num(b, 0); this.a = num(a, 1);
  }
  Color.prototype.toString = function () {
    return 'RGBA(' + this.r.toFixed(3) + ', ' + this.g.toFixed(3) + ', ' + this.b.toFixed(3) + ', ' +
           this.a.toFixed(3) + ')';
  };
  publish('Color', Color);
})(this, this.__korvanCoreMath);
delete this.__korvanCoreMath;
)JS";

// The value-type script reads the result by index, as q[0] to q[3] or e[0] to e[2], so callers
// must pass the components in x, y, z, w order.
ScriptValue Array(std::initializer_list<float> values) {
    ScriptValue array = ScriptValue::array();
    for (float value : values) array.push_back(value);
    return array;
}
// Script numbers can be NaN or infinite: a component given as 'abc' becomes NaN in the script's
// num(). Such values turn into 0 here, because a single NaN would spread through all components of
// a rotation.
float Float(const HostCall& call, int index) {
    const double value = call.Number(index);
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}
// The array has w last, as the script's Quaternion constructor and assign() expect, although the
// C++ constructor takes w first.
ScriptValue FromQuaternion(const Quaternion& q) { return Array({q.x, q.y, q.z, q.w}); }

// The `native` argument of the value-type script. It keeps no state, and its functions take loose
// numbers and return plain arrays, so no script type has to be unpacked in C++; the script wraps
// the arrays in Quaternion or Vector3 itself.
class CoreMath final : public IBlocksAPIObject {
public:
    // These names are the ones the script calls as native.euler, native.toEuler, native.look and
    // native.slerp; renaming one here means renaming it in the source above too.
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        return {
            {"euler",
             [](HostCall& call) {
                 // Serves both Quaternion.Euler and the eulerAngles setter, which have already
                 // replaced missing angles with 0.
                 call.Return(FromQuaternion(EulerToQuaternion({Float(call, 0), Float(call, 1), Float(call, 2)})));
             }},
            {"toEuler",
             [](HostCall& call) {
                 // Arguments arrive as x, y, z, w but the constructor wants w first, hence index 3
                 // in front. The identity (0, 0, 0, 1) from the script becomes Quaternion(1, 0, 0,
                 // 0) here.
                 const Quaternion q(Float(call, 3), Float(call, 0), Float(call, 1), Float(call, 2));
                 // Scripts can write any numbers into x, y, z and w, so the length may not be 1.
                 // Normalizing turns (0, 0, 0, 2) into the identity, and glm returns the identity
                 // for length 0, so the angles of a `new Quaternion()` can be read as well.
                 const Vector3 e = QuaternionToEuler(glm::normalize(q));
                 call.Return(Array({e.x, e.y, e.z}));
             }},
            {"look",
             [](HostCall& call) {
                 // Arguments 0 to 2 are the view direction and 3 to 5 the up direction. The script
                 // fills in Vector3.up when the caller gives none, so six numbers arrive either
                 // way.
                 call.Return(FromQuaternion(LookRotation({Float(call, 0), Float(call, 1), Float(call, 2)},
                                                         {Float(call, 3), Float(call, 4), Float(call, 5)})));
             }},
            {"slerp",
             [](HostCall& call) {
                 // Nine numbers come in: a at 0 to 3, b at 4 to 7 and t at 8. Both quaternions are
                 // reordered to put w first, so a starts with index 3 and b with index 7.
                 const Quaternion a(Float(call, 3), Float(call, 0), Float(call, 1), Float(call, 2));
                 const Quaternion b(Float(call, 7), Float(call, 4), Float(call, 5), Float(call, 6));
                 // The script's clamp01 lets NaN through, since NaN is neither below 0 nor above
                 // 1. Float then makes it 0, so a NaN ratio gives the start rotation a. glm::slerp
                 // goes the shorter way round, even when a and b have opposite signs.
                 call.Return(FromQuaternion(glm::slerp(a, b, std::clamp(Float(call, 8), 0.0f, 1.0f))));
             }},
        };
    }
};

// An object without members.
class EmptyObject final : public IBlocksAPIObject {
public:
    // Application is registered with one of these, so the global exists for scripts although it
    // offers no functions; its documentation record has an empty member list to match.
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
};

// Backs the Util global. It holds no state, so one instance per registration is enough.
class UtilObject final : public IBlocksAPIObject {
public:
    // A new function added here also needs its record in UtilityModule::GetDocumentation, which
    // lists the members separately.
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        return {{"hexToColor", [](HostCall& call) {
                     // An argument that is not a string is not converted; an empty string is
                     // parsed in its place. When parsing fails the script gets black with alpha 0
                     // instead of an exception, so alpha is what a script can look at to notice
                     // the failure.
                     const Color color = TryParseHtmlColor(call.IsString(0) ? call.String(0) : std::string())
                                             .value_or(Color(0, 0, 0, 0));
                     // Alpha is passed explicitly because the script's Color constructor would set
                     // a missing one to 1, which would turn the failure colour into opaque black.
                     // The name must stay equal to the one the value-type script publishes.
                     call.ReturnNew("Color", {color.r, color.g, color.b, color.a});
                 }}};
    }
};

// Dumping the text as a JSON string adds the double quotes and escapes special characters, so the
// result can be pasted into script source as a string literal.
std::string Quoted(std::string_view text) { return ScriptValue(std::string(text)).dump(); }

// The values run from -2 to 2 without a gap. That matters because IsDefinedLoopType and the
// script's IsDefined compare against the two ends only and do not look into this table.
const std::vector<std::pair<std::string, int32_t>>& LoopTypes() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<std::pair<std::string, int32_t>> types = {
        {"none", -2}, {"initial", -1}, {"normal", 0}, {"pingPong", 1}, {"incremental", 2}};
    return types;
}

}  // namespace

// The C++ twin of LoopType.IsDefined in scripts. The limits are repeated in CoreModule::Register,
// so a new loop type means changing the table and both ranges.
bool IsDefinedLoopType(int32_t value) { return value >= -2 && value <= 2; }
// The upper limit follows from the table: linear is 1, and ten families with three forms each take
// 2 to 31. Value 0 is not an ease type.
bool IsDefinedEaseType(int32_t value) { return value >= 1 && value <= 31; }

// The position in the table decides the number of an ease, so inserting or reordering a family
// shifts the values of all later ones, and with them the constants scripts see and the numbers in
// the documentation.
const std::vector<std::pair<std::string, int32_t>>& EaseTypes() {
    static const std::vector<std::pair<std::string, int32_t>> types = [] {
        std::vector<std::pair<std::string, int32_t>> all = {{"linear", 1}};
        // Counting goes on after linear, and each family takes three numbers in the order in, out,
        // inOut. Sine gets 2, 3 and 4, Quad 5, 6 and 7, and the last family, Bounce, 29, 30 and
        // 31.
        int32_t value = 2;
        for (const char* family : {"Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Elastic", "Back", "Bounce"})
            for (const char* form : {"in", "out", "inOut"}) all.emplace_back(std::string(form) + family, value++);
        return all;
    }();
    return types;
}

// Returns script source that defines a frozen global holding the constants. Each one is reachable
// with its first letter in either case, so pingPong is also PingPong. `min` and `max` are both
// inclusive and are used by IsDefined alone; they are not checked against the constants, so the
// caller has to keep the two in agreement.
std::string ConstantObjectScript(std::string_view name, const std::vector<std::pair<std::string, int32_t>>& constants,
                                 int32_t min, int32_t max, bool withNames) {
    // Collected as an object so that its dump can serve as the argument of the generated function.
    // Member names are the keys, so a repeated name would keep only its last value.
    ScriptValue values = ScriptValue::object();
    for (const auto& [member, value] : constants) values[member] = value;
    // define() skips a key that already exists, so a name and its other-case twin cannot collide.
    // `names` goes the other way, from value to name, and keeps the first name seen for a value.
    // IsDefined wants a whole number within the limits: 1.5 fails on the remainder, the string '1'
    // on its type, and NaN on the comparison. The global itself can be reassigned by a script, but
    // the object behind it is frozen.
    std::string script = "Object.defineProperty(this, " + Quoted(name) +
                         ", {writable: true, configurable: true, value: (function (values) {\n"
                         "  var o = {}, names = {};\n"
                         "  function define(key, value) {\n"
                         "    if (!Object.prototype.hasOwnProperty.call(o, key))\n"
                         "      Object.defineProperty(o, key, {value: value, enumerable: true});\n"
                         "  }\n"
                         "  function other(key) {\n"
                         "    var c = key.charAt(0);\n"
                         "    return (c === c.toUpperCase() ? c.toLowerCase() : c.toUpperCase()) + key.slice(1);\n"
                         "  }\n"
                         "  Object.keys(values).forEach(function (key) {\n"
                         "    define(key, values[key]); define(other(key), values[key]);\n"
                         "    if (!(values[key] in names)) names[values[key]] = key;\n"
                         "  });\n"
                         "  var isDefined = function (v) { return typeof v === 'number' && v % 1 === 0 && v >= " +
                         std::to_string(min) + " && v <= " + std::to_string(max) +
                         "; };\n"
                         "  define('IsDefined', isDefined); define('isDefined', isDefined);\n";
    // ToString(v) gives the name as written in the table, such as "none" for -2, and null for a
    // value without a name. Only the capitalised key is defined, so the toString inherited from
    // Object still handles ordinary string conversion.
    if (withNames)
        script +=
            "  var toString = function (v) { return names.hasOwnProperty(v) ? names[v] : null; };\n"
            "  define('ToString', toString);\n";
    // Freezing comes last because nothing can be defined on the object afterwards; further members
    // have to be added to the source before this point. The dumped constants become the `values`
    // argument of the function.
    script += "  return Object.freeze(o);\n})(" + values.dump() + ")});\n";
    return script;
}

// CoreMath must be in place before kValueTypes runs, since that source reads the global once,
// keeps it in a closure and deletes it. In the reverse order `native` would be undefined and the
// Quaternion functions would fail when called. The limits given for LoopType and EaseType have to
// match their tables and the IsDefined functions above.
std::vector<Mapping> CoreModule::Register() {
    return {ClassMap{"__korvanCoreMath", std::make_shared<CoreMath>()},
            ExecutionMap{kValueTypes},
            ClassMap{"Application", std::make_shared<EmptyObject>()},
            ExecutionMap{ConstantObjectScript("LoopType", LoopTypes(), -2, 2)},
            ExecutionMap{ConstantObjectScript("EaseType", EaseTypes(), 1, 31)}};
}

// hexToColor answers with a Color, a type that comes from CoreModule's script, so Util relies on
// the core types being present in the same engine.
std::vector<Mapping> UtilityModule::Register() { return {ClassMap{"Util", std::make_shared<UtilObject>()}}; }

}  // namespace korvan::blocks

namespace korvan::blocks {

namespace {
using namespace docs;

// For members of a built-in type. Left at the defaults, the record describes a read-only member of
// an instance; the writable components pass ReadWrite.
std::shared_ptr<BDVar> Var(const char* version, const char* name, BDType type, const char* description,
                           BDAttribute attribute = BDAttribute::Read, bool isStatic = false) {
    return std::make_shared<BDVar>(version, name, type, description, attribute, isStatic);
}
// For members whose type is a script class, given by name as a std::string instead of a BDType.
// The result is read-only, so a writable member such as eulerAngles has to be built without this
// helper.
std::shared_ptr<BDVar> ClassVar(const char* version, const char* name, const char* className, const char* description,
                                bool isStatic) {
    return std::make_shared<BDVar>(version, name, std::string(className), description, BDAttribute::Read, isStatic);
}
// The description comes before the type here, while Var takes the type first.
std::shared_ptr<BDParam> Param(const char* version, const char* name, const char* description, BDType type) {
    return std::make_shared<BDParam>(version, name, description, type);
}
// All four arguments are C strings, so swapping the description and the class name still compiles
// and only shows up as wrong documentation.
std::shared_ptr<BDParam> ClassParam(const char* version, const char* name, const char* description,
                                    const char* className) {
    return std::make_shared<BDParam>(version, name, description, std::string(className));
}
// The result class stands before the description, and both are C strings, so the compiler does not
// catch a swap.
std::shared_ptr<BDFunc> Func(const char* version, const char* name, const char* resultClass, const char* description,
                             std::vector<std::shared_ptr<BDParam>> parameters, bool isStatic) {
    return std::make_shared<BDFunc>(version, name, std::string(resultClass), description, std::move(parameters),
                                    isStatic);
}
// Like Func, for functions that return a plain number, such as Dot and Distance.
std::shared_ptr<BDFunc> NumberFunc(const char* version, const char* name, const char* description,
                                   std::vector<std::shared_ptr<BDParam>> parameters, bool isStatic) {
    return std::make_shared<BDFunc>(version, name, BDType::Number, description, std::move(parameters), isStatic);
}

// The two operands of a binary function, of the same class and without descriptions. Lerp and
// Slerp append their ratio `t` to the returned list.
std::vector<std::shared_ptr<BDParam>> Pair(const char* version, const char* type, const char* a, const char* b) {
    return {ClassParam(version, a, "", type), ClassParam(version, b, "", type)};
}

// Mirrors the script's Vector3 by hand: nothing links the two, so a member added to or removed
// from the script type needs the same change here.
DocPtr Vector3Record() {
    constexpr const char* v = "0.1.1";
    std::vector<DocPtr> m = {
        Var(v, "x", BDType::Number, "X component. Axis points to the right.", BDAttribute::ReadWrite),
        Var(v, "y", BDType::Number, "Y component. Axis points upwards", BDAttribute::ReadWrite),
        Var(v, "z", BDType::Number, "Z component. Axis points away.", BDAttribute::ReadWrite),
    };
    // Has the same names and values as the list of shorthands in the script. There each one is a
    // getter that makes a new vector on every read, so changing the result does not alter the
    // constant.
    const std::pair<const char*, const char*> statics[] = {
        {"back", "Shorthand for writing Vector3(0, 0, -1)."}, {"down", "Shorthand for writing Vector3(0, -1, 0)."},
        {"forward", "Shorthand for writing Vector3(0, 0, 1)."}, {"left", "Shorthand for writing Vector3(-1, 0, 0)."},
        {"one", "Shorthand for writing Vector3(1, 1, 1)."}, {"up", "Shorthand for writing Vector3(0, 1, 0)."},
        {"right", "Shorthand for writing Vector3(1, 0, 0)."}, {"zero", "Shorthand for writing Vector3(0, 0, 0)."},
    };
    for (const auto& [name, text] : statics) m.push_back(ClassVar(v, name, "Vector3", text, true));
    m.push_back(Var(v, "magnitude", BDType::Number, "Returns the length of this vector."));
    // The script divides by the length only when it exceeds 1e-5 and otherwise returns the zero
    // vector, which avoids dividing by 0. For example (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8).
    m.push_back(ClassVar(v, "normalized", "Vector3", "Returns this vector with a magnitude of 1.", false));
    // The script limits the cosine to -1 to 1 before Math.acos, because rounding could push it
    // slightly outside and give NaN. If either vector is zero the angle is 0.
    m.push_back(NumberFunc(v, "Angle", "Returns the angle in degrees between the two vectors.",
                           Pair(v, "Vector3", "from", "to"), true));
    // The order of the operands decides the sign: right (1, 0, 0) with up (0, 1, 0) gives (0, 0,
    // 1), which is forward, and the swapped order gives back.
    m.push_back(Func(v, "Cross", "Vector3", "Cross Product of two vectors.", Pair(v, "Vector3", "lhs", "rhs"), true));
    m.push_back(NumberFunc(v, "Distance", "Returns the distance between a and b.", Pair(v, "Vector3", "a", "b"), true));
    m.push_back(NumberFunc(v, "Dot", "Dot Product of two vectors.", Pair(v, "Vector3", "lhs", "rhs"), true));
    // The script clamps t to 0 to 1, so a t of 2 returns b and does not go past it.
    auto lerp = Pair(v, "Vector3", "a", "b");
    lerp.push_back(Param(v, "t", "", BDType::Number));
    m.push_back(Func(v, "Lerp", "Vector3", "Linearly interpolates between two points.", lerp, true));
    // The constructor is recorded as a static function named after the type. That fits the script,
    // where Vector3(1, 2, 3) also works without `new` and missing components become 0.
    m.push_back(Func(v, "Vector3", "Vector3", "Creates a new vector with given x, y, z components.",
                     {Param(v, "x", "", BDType::Number), Param(v, "y", "", BDType::Number),
                      Param(v, "z", "", BDType::Number)},
                     true));
    return std::make_shared<BDObject>(v, "Vector3", "Representation of 3D vectors and points.", false, m);
}

// Follows the layout of Vector3Record, without Angle, Cross and the direction shorthands, which
// the script's Vector4 does not have either.
DocPtr Vector4Record() {
    constexpr const char* v = "1.4.2";
    std::vector<DocPtr> m = {
        Var(v, "x", BDType::Number, "X component.", BDAttribute::ReadWrite),
        Var(v, "y", BDType::Number, "Y component.", BDAttribute::ReadWrite),
        Var(v, "z", BDType::Number, "Z component.", BDAttribute::ReadWrite),
        Var(v, "w", BDType::Number, "W component.", BDAttribute::ReadWrite),
        ClassVar(v, "one", "Vector4", "Shorthand for writing Vector4(1, 1, 1, 1).", true),
        ClassVar(v, "zero", "Vector4", "Shorthand for writing Vector4(0, 0, 0, 0).", true),
        Var(v, "magnitude", BDType::Number, "Returns the length of this vector."),
        ClassVar(v, "normalized", "Vector4", "Returns this vector with a magnitude of 1.", false),
        NumberFunc(v, "Distance", "Returns the distance between a and b.", Pair(v, "Vector4", "a", "b"), true),
        NumberFunc(v, "Dot", "Dot Product of two vectors.", Pair(v, "Vector4", "lhs", "rhs"), true),
    };
    // Built apart from the list above because the pair of operands first needs the third parameter
    // added.
    auto lerp = Pair(v, "Vector4", "a", "b");
    lerp.push_back(Param(v, "t", "", BDType::Number));
    m.push_back(Func(v, "Lerp", "Vector4", "Linearly interpolates between two points.", lerp, true));
    m.push_back(Func(v, "Vector4", "Vector4", "Creates a new vector with given x, y, z, w components.",
                     {Param(v, "x", "", BDType::Number), Param(v, "y", "", BDType::Number),
                      Param(v, "z", "", BDType::Number), Param(v, "w", "", BDType::Number)},
                     true));
    return std::make_shared<BDObject>(v, "Vector4", "Representation of four dimensional vector.", false, m);
}

// Describes the script's Quaternion, whose rotation functions go through CoreMath, so a change of
// behaviour may belong there and not in the script source.
DocPtr QuaternionRecord() {
    constexpr const char* v = "0.1.1";
    auto slerp = Pair(v, "Quaternion", "a", "b");
    slerp.push_back(Param(v, "t", "", BDType::Number));
    // In the script, setLookRotation and the eulerAngles setter overwrite all four components of
    // the quaternion they are used on, and setLookRotation returns that same object. Euler and
    // Slerp return new ones. Euler also accepts a single object with x, y and z in place of three
    // numbers.
    std::vector<DocPtr> m = {
        ClassVar(v, "identity", "Quaternion", "The identity rotation.", true),
        std::make_shared<BDVar>(v, "eulerAngles", std::string("Vector3"),
                                "Returns or sets the euler angle representation of the rotation.",
                                BDAttribute::ReadWrite),
        Func(v, "setLookRotation", "Quaternion", "Creates a rotation with the specified forward and upwards directions.",
             {ClassParam(v, "view", "", "Vector3"),
              ClassParam(v, "up",
                         "Optional up vector. The vector that defines in which direction up is. (Default Vector3.up).",
                         "Vector3")},
             false),
        Func(v, "Euler", "Quaternion",
             "Returns a rotation that rotates z degrees around the z axis, x degrees around the x axis, and y degrees "
             "around the y axis; applied in that order.",
             {Param(v, "x", "", BDType::Number), Param(v, "y", "", BDType::Number), Param(v, "z", "", BDType::Number)},
             true),
        Func(v, "Slerp", "Quaternion",
             "Spherically interpolates between quaternions a and b by ratio t. The parameter t is clamped to the range "
             "[0, 1].",
             slerp, true),
        Func(v, "Quaternion", "Quaternion", "Constructs new Quaternion with given x,y,z,w components.",
             {Param(v, "x", "", BDType::Number), Param(v, "y", "", BDType::Number), Param(v, "z", "", BDType::Number),
              Param(v, "w", "", BDType::Number)},
             true),
    };
    return std::make_shared<BDObject>(v, "Quaternion",
                                      "Representation of rotations. Beware this is a value type. If you want to set "
                                      "the rotation of the spot, you have to reassign the modified quaternion or use "
                                      "the rotationEuler property of the spot.",
                                      false, m);
}

// The script has one Color constructor, whose missing alpha becomes 1; the record shows it as two
// functions, with and without `a`.
DocPtr ColorRecord() {
    constexpr const char* v = "0.1.1";
    // Makes a fresh parameter list on each call, so the two constructor records share no parameter
    // objects.
    const auto channels = [&](bool alpha) {
        std::vector<std::shared_ptr<BDParam>> p = {Param(v, "r", "", BDType::Number), Param(v, "g", "", BDType::Number),
                                                   Param(v, "b", "", BDType::Number)};
        if (alpha) p.push_back(Param(v, "a", "", BDType::Number));
        return p;
    };
    std::vector<DocPtr> m = {
        Var(v, "r", BDType::Number, "Red component.", BDAttribute::ReadWrite),
        Var(v, "g", BDType::Number, "Green component.", BDAttribute::ReadWrite),
        Var(v, "b", BDType::Number, "Blue component.", BDAttribute::ReadWrite),
        Var(v, "a", BDType::Number, "Alpha component.", BDAttribute::ReadWrite),
        Func(v, "Color", "Color", "Constructs a new Color with given r,g,b,a components.", channels(true), false),
        Func(v, "Color", "Color", "Constructs a new Color with given r,g,b components and sets a to 1.",
             channels(false), false),
    };
    return std::make_shared<BDObject>(v, "Color", "Representation of RGBA colors.", false, m);
}

// For objects scripts use directly and do not construct: it passes true where the value-type
// records pass false.
DocPtr ConstantRecord(const char* version, const char* name, const char* description, std::vector<DocPtr> members) {
    return std::make_shared<BDObject>(version, name, description, true, std::move(members));
}

// The record has no field for the number behind the constant, so `text` has to state it, as in
// "(value 2)".
std::shared_ptr<BDVar> Constant(const std::string& version, const std::string& name, const std::string& text) {
    return std::make_shared<BDVar>(version, name, BDType::Enum, text, BDAttribute::Read, true);
}

}  // namespace

docs::BDModule CoreModule::GetDocumentation() {
    // The numbers in these texts are typed by hand, so changing a value in LoopTypes() means
    // editing them as well.
    std::vector<DocPtr> loops = {
        Constant("1.6.0", "none", "No looping. (value -2)"),
        Constant("1.3.1", "normal", "Restarts from beginning after each iteration. (value 0)"),
        Constant("1.3.1", "pingPong", "Reverse motion after each iteration. (value 1)"),
        Constant("1.3.1", "incremental", "Continue motion by extrapolating from previous range. (value 2)"),
    };
    std::vector<DocPtr> eases;
    // Names and numbers come from the table that also produces the script constants, so the two
    // cannot drift apart.
    for (const auto& [name, value] : EaseTypes()) {
        const std::string number = std::to_string(value);
        std::string text;
        // The order of the tests matters. "inOutQuad" (value 7) starts with "in" as well, so inOut
        // is tested first, and whatever remains is taken as an out form. linear has neither prefix
        // and is caught by its value; otherwise it would get the text of the out forms.
        if (value == 1)
            text = "Straight linear interpolation (value 1, default)";
        else if (name.starts_with("inOut"))
            text = "Interpolation starts slowly, speeds up, and then slows down towards the end. (value " + number + ")";
        else if (name.starts_with("in"))
            text = "Interpolation starts slowly, and then progressively speeds up until the end, at which point it "
                   "stops abruptly. (value " + number + ")";
        else
            text = "Interpolation starts abruptly, and then progressively slows down towards the end. (value " +
                   number + ")";
        eases.push_back(Constant("1.3.1", name, text));
    }
    // Application gets an empty member list, in line with the EmptyObject registered under that
    // name.
    return BDModule("0.1.1", "Core module", "Korvan Blocks core primitive types",
                    {Vector3Record(), Vector4Record(), QuaternionRecord(), ColorRecord(),
                     ConstantRecord("1.3.0", "Application", "Application related functions and variables", {}),
                     ConstantRecord("1.3.1", "LoopType", "Constants used for setting the loop type.", loops),
                     ConstantRecord("1.3.1", "EaseType", "Constants used for setting the ease type.", eases)});
}

// One version string covers the module, the Util object and its function. A function added later
// needs its own version in its record.
docs::BDModule UtilityModule::GetDocumentation() {
    constexpr const char* v = "0.2.5";
    return BDModule(
        v, "Utility module", "All utility related functions and constants.",
        {ConstantRecord(v, "Util", "Utility related class with functions and constants.",
                        {std::make_shared<BDFunc>(
                            v, "hexToColor", std::string("Color"),
                            "Converts hexadecimal string to color object. Returns black color with alpha 0 when parse "
                            "fails.",
                            std::vector{Param(v, "hexColor", "Hexadecimal color (ex. #FF0000 is red)", BDType::String)},
                            true)})});
}

}  // namespace korvan::blocks
