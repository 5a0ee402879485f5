#pragma once
// The script API's description of itself: modules, objects, properties, functions and parameters
// with their value types, access, the API version that introduced them, texts for script authors
// and flags for the visual block editor. Tools build reference pages and block palettes from the
// tree; the runtime only composes records. Plain data, built on demand.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/ScriptValue.h"

namespace korvan::blocks::docs {

enum class BDType : int32_t {
    None = 0, Null = 1, Undefined = 2, Boolean = 3, Number = 4, String = 5, BigInt = 6, Symbol = 7, Object = 8,
    Function = 9, Array = 10, ArrayOfString = 11, ArrayOfByte = 12, ArrayOfSpot = 13, ArrayOfVector3 = 14,
    ArrayOfNumber = 15, Vector3 = 16, Vector4 = 17, Quaternion = 18, Color = 19, Enum = 20,
};
const char* TypeName(BDType type);

enum class BDAttribute : int32_t { Read = 0, Write = 1, ReadWrite = 2 };

enum class BDBlocklyFlags : int32_t {
    None = 0, ValueConnector = 1, StatementConnector = 2, ChainingInput = 4, ChainingObject = 8, EventHandler = 16,
    EventHandlerParameter = 32, Hide = 64, IgnoreStatementOutput = 128,
};
constexpr BDBlocklyFlags operator|(BDBlocklyFlags a, BDBlocklyFlags b) {
    return static_cast<BDBlocklyFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(BDBlocklyFlags flags, BDBlocklyFlags flag) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(flag)) != 0;
}

enum class VersionTag : int32_t { None = 0, New = 1, Beta = 2, Alpha = 3, Preview = 99 };
// Against the current API version: same minor New, one minor ahead Beta, more Alpha, a higher
// major Preview; older versions and texts without two numeric parts have none.
VersionTag GetVersionTag(std::string_view version);
const char* VersionTagName(VersionTag tag);

class IDocumentable {
public:
    virtual ~IDocumentable() = default;
    virtual const std::string& name() const = 0;
    virtual const std::string& description() const = 0;
    virtual const std::string& version() const = 0;
    std::string versionTag() const { return VersionTagName(GetVersionTag(version())); }
    // The records below this one in the tree, in order.
    virtual std::vector<const IDocumentable*> children() const { return {}; }
};

using DocPtr = std::shared_ptr<IDocumentable>;

class BDVarBase : public IDocumentable {
public:
    const std::string& name() const override { return name_; }
    const std::string& description() const override { return description_; }
    const std::string& version() const override { return version_; }
    BDType type() const { return type_; }
    const std::string& className() const { return className_; }
    BDAttribute attribute() const { return attribute_; }
    BDBlocklyFlags blockly() const { return blockly_; }

    // The class name when set, else the type's name (lower case for the script's primitive types).
    std::string TypeAsString() const;
    // 0 for Number and BigInt, "" for String, zero vectors, the identity rotation; else null.
    ScriptValue Default() const;
    bool HasReturnValue() const { return type_ != BDType::None; }

protected:
    BDVarBase(std::string version, std::string name, std::string description, BDType type, std::string className,
              BDAttribute attribute, BDBlocklyFlags blockly);

private:
    std::string name_, version_, description_;
    BDType type_;
    std::string className_;
    BDAttribute attribute_;
    BDBlocklyFlags blockly_;
};

// A property or constant.
class BDVar : public BDVarBase {
public:
    BDVar(std::string version, std::string name, BDType type, std::string description = {},
          BDAttribute attribute = BDAttribute::Read, bool isStatic = false, BDBlocklyFlags blockly = BDBlocklyFlags::None);
    // Object-typed: `className` names the value's class.
    BDVar(std::string version, std::string name, std::string className, std::string description,
          BDAttribute attribute = BDAttribute::Read, bool isStatic = false, BDBlocklyFlags blockly = BDBlocklyFlags::None);

    bool isStatic() const { return isStatic_; }
    void MarkStatic() { isStatic_ = true; }
    std::vector<std::string> examples;

protected:
    BDVar(std::string version, std::string name, std::string description, BDType type, std::string className,
          BDAttribute attribute, bool isStatic, BDBlocklyFlags blockly);

private:
    bool isStatic_;
};

class BDParam final : public BDVarBase {
public:
    BDParam(std::string version, std::string name, std::string description, BDType type,
            BDAttribute attribute = BDAttribute::Read, BDBlocklyFlags blockly = BDBlocklyFlags::None,
            std::optional<std::string> blocklyDefault = std::nullopt);
    BDParam(std::string version, std::string name, std::string description, std::string className,
            BDAttribute attribute = BDAttribute::Read, BDBlocklyFlags blockly = BDBlocklyFlags::None,
            std::optional<std::string> blocklyDefault = std::nullopt);
    const std::optional<std::string>& blocklyDefault() const { return blocklyDefault_; }

private:
    std::optional<std::string> blocklyDefault_;
};

// A function; `type` is its result type. Functions are always read.
class BDFunc final : public BDVar {
public:
    BDFunc(std::string version, std::string name, BDType result, std::string description = {},
           std::optional<std::vector<std::shared_ptr<BDParam>>> parameters = std::nullopt, bool isStatic = false,
           BDBlocklyFlags blockly = BDBlocklyFlags::None);
    BDFunc(std::string version, std::string name, std::string resultClass, std::string description,
           std::optional<std::vector<std::shared_ptr<BDParam>>> parameters = std::nullopt, bool isStatic = false,
           BDBlocklyFlags blockly = BDBlocklyFlags::None);
    const std::optional<std::vector<std::shared_ptr<BDParam>>>& parameters() const { return parameters_; }
    std::vector<const IDocumentable*> children() const override;

private:
    std::optional<std::vector<std::shared_ptr<BDParam>>> parameters_;
};

// An object (or the type it extends, `parentName`). A static object is a global reached by its
// name: its properties and functions are marked static. Mappings are kept sorted by lower-case name.
class BDObject final : public IDocumentable {
public:
    BDObject(std::string version, std::string name, std::string description, bool isStatic, std::vector<DocPtr> mappings,
             BDBlocklyFlags blockly = BDBlocklyFlags::None);
    BDObject(std::string version, std::string name, std::optional<std::string> parentName, std::string description,
             bool isStatic, std::vector<DocPtr> mappings, BDBlocklyFlags blockly = BDBlocklyFlags::None);

    const std::string& name() const override { return name_; }
    const std::string& description() const override { return description_; }
    const std::string& version() const override { return version_; }
    const std::optional<std::string>& parentName() const { return parentName_; }
    bool isStatic() const { return isStatic_; }
    BDBlocklyFlags blockly() const { return blockly_; }
    const std::vector<DocPtr>& mappings() const { return mappings_; }
    std::vector<const IDocumentable*> children() const override;

private:
    std::string version_, name_;
    std::optional<std::string> parentName_;
    std::string description_;
    bool isStatic_;
    BDBlocklyFlags blockly_;
    std::vector<DocPtr> mappings_;
};

// A module's record; its mappings keep the order they were built in.
class BDModule final : public IDocumentable {
public:
    BDModule(std::string version, std::string name, std::string description, std::vector<DocPtr> mappings);
    const std::string& name() const override { return name_; }
    const std::string& description() const override { return description_; }
    const std::string& version() const override { return version_; }
    const std::vector<DocPtr>& mappings() const { return mappings_; }
    std::vector<const IDocumentable*> children() const override;

private:
    std::string version_, name_, description_;
    std::vector<DocPtr> mappings_;
};

struct DocTools {
    // The records above the one the validator sees, the innermost last.
    using Parents = std::vector<const IDocumentable*>;
    using Validator = std::function<bool(const Parents&, const IDocumentable&)>;

    // Depth first, a record before its children; true at the first record the validator accepts.
    static bool Traverse(const IDocumentable* doc, const Validator& validator, Parents* parents = nullptr);

    template <class T>
    static bool FindInDocs(std::string_view name, const std::vector<DocPtr>& docs, const T*& result) {
        for (const auto& doc : docs) {
            const bool found = Traverse(doc.get(), [&](const Parents&, const IDocumentable& item) {
                const auto* typed = dynamic_cast<const T*>(&item);
                if (!typed || typed->name() != name) return false;
                result = typed;
                return true;
            });
            if (found) return true;
        }
        return false;
    }

    // The parents of `item` in the first doc that holds it, the innermost last; empty when none does.
    static Parents GetParents(const IDocumentable& item, const std::vector<DocPtr>& allDocs);

    // One process-wide level, -1 while no indenter lives; each living indenter adds one.
    class Indenter {
    public:
        static constexpr int indentSize = 4;
        static constexpr char indentChar = ' ';
        Indenter();
        ~Indenter();
        Indenter(const Indenter&) = delete;
        Indenter& operator=(const Indenter&) = delete;
        // `text` padded by (level + extra) x 4 blanks; unchanged when that is below 1.
        static std::string Indent(std::string_view text, int extra = 0);
        static int Level();
    };
};

}  // namespace korvan::blocks::docs
