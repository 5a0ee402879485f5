/*
 * Implements the documentation records and the tools that walk them. Constructors funnel their
 * arguments into a few shared base constructors, and BDObject also marks and sorts its mappings on
 * the way in. Containers keep shared ownership of their records but expose them through children()
 * as raw pointers, which Traverse follows depth first while maintaining the path of parents.
 * Version tags are worked out on request against the engine's API version, and printing
 * indentation depends on one process-wide level.
 */
#include "blocks/api/documentation/Documentation.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "blocks/BlocksEngine.h"

namespace korvan::blocks::docs {

const char* TypeName(BDType type) {
    switch (type) {
    case BDType::None: return "None";
    case BDType::Null: return "Null";
    case BDType::Undefined: return "Undefined";
    case BDType::Boolean: return "Boolean";
    case BDType::Number: return "Number";
    case BDType::String: return "String";
    case BDType::BigInt: return "BigInt";
    case BDType::Symbol: return "Symbol";
    case BDType::Object: return "Object";
    case BDType::Function: return "Function";
    case BDType::Array: return "Array";
    case BDType::ArrayOfString: return "ArrayOfString";
    case BDType::ArrayOfByte: return "ArrayOfByte";
    case BDType::ArrayOfSpot: return "ArrayOfSpot";
    case BDType::ArrayOfVector3: return "ArrayOfVector3";
    case BDType::ArrayOfNumber: return "ArrayOfNumber";
    case BDType::Vector3: return "Vector3";
    case BDType::Vector4: return "Vector4";
    case BDType::Quaternion: return "Quaternion";
    case BDType::Color: return "Color";
    case BDType::Enum: return "Enum";
    }
    // Reached only by a value cast from outside the enum; with no default case, compilers can warn
    // when a new enumerator is not handled above.
    return "None";
}

namespace {
// Major and minor of "M.m..." texts; none unless both read as integers.
std::optional<std::pair<int, int>> MajorMinor(std::string_view version) {
    const size_t dot = version.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view majorText = version.substr(0, dot);
    std::string_view minorText = version.substr(dot + 1);
    // Cuts off a patch part: "3.12.1" gives "12". Without a second dot, find returns npos and
    // substr keeps the whole text.
    minorText = minorText.substr(0, minorText.find('.'));
    int major = 0, minor = 0;
    const auto readsWhole = [](std::string_view text, int& value) {
        if (text.empty()) return false;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops quietly at the first character that is not a digit, so the end check is
        // what rejects "5b". A number too large for int is reported through `error`.
        return error == std::errc() && end == text.data() + text.size();
    };
    if (!readsWhole(majorText, major) || !readsWhole(minorText, minor)) return std::nullopt;
    return std::make_pair(major, minor);
}
}  // namespace

VersionTag GetVersionTag(std::string_view version) {
    const auto item = MajorMinor(version);
    const auto current = MajorMinor(BlocksEngine::apiVersion);
    // An unreadable engine version also ends here, leaving every record untagged.
    if (!item || !current) return VersionTag::None;
    // Majors decide first, as minors compare only within one major. With a current version of 2.5,
    // 3.0 is Preview and 1.9 is None, while 2.5 is New, 2.6 Beta, 2.7 Alpha and 2.4 None.
    if (item->first > current->first) return VersionTag::Preview;
    if (item->first < current->first) return VersionTag::None;
    const int ahead = item->second - current->second;
    if (ahead == 0) return VersionTag::New;
    if (ahead == 1) return VersionTag::Beta;
    if (ahead >= 2) return VersionTag::Alpha;
    return VersionTag::None;
}

const char* VersionTagName(VersionTag tag) {
    switch (tag) {
    case VersionTag::New: return "New";
    case VersionTag::Beta: return "Beta";
    case VersionTag::Alpha: return "Alpha";
    case VersionTag::Preview: return "Preview";
    default: return "None";
    }
}

// A non-empty class name overrides the given type with Object. Members are initialised in
// declaration order, so type_ must stay declared before className_: it tests the parameter before
// that is moved from.
BDVarBase::BDVarBase(std::string version, std::string name, std::string description, BDType type,
                     std::string className, BDAttribute attribute, BDBlocklyFlags blockly)
    : name_(std::move(name)),
      version_(std::move(version)),
      description_(std::move(description)),
      type_(className.empty() ? type : BDType::Object),
      className_(std::move(className)),
      attribute_(attribute),
      blockly_(blockly) {}

std::string BDVarBase::TypeAsString() const {
    if (!className_.empty()) return className_;
    std::string name = TypeName(type_);
    // Only the primitives are lowered, as in "number"; names such as "Vector3" or "Array" keep
    // their capitals.
    switch (type_) {
    case BDType::Null:
    case BDType::Undefined:
    case BDType::Boolean:
    case BDType::Number:
    case BDType::String:
    case BDType::BigInt:
    case BDType::Symbol:
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        break;
    default: break;
    }
    return name;
}

// Goes by type alone, so a record with a class name is an Object and gets null.
ScriptValue BDVarBase::Default() const {
    switch (type_) {
    case BDType::Number:
    case BDType::BigInt: return 0;
    case BDType::String: return "";
    case BDType::Vector3: return {{"x", 0}, {"y", 0}, {"z", 0}};
    case BDType::Vector4: return {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}};
    // w is 1 because a quaternion of four zeros is not a rotation.
    case BDType::Quaternion: return {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}};
    default: return nullptr;
    }
}

// Both public constructors and BDFunc end up here. The order differs from theirs: description
// precedes type, and type and class name are both passed.
BDVar::BDVar(std::string version, std::string name, std::string description, BDType type, std::string className,
             BDAttribute attribute, bool isStatic, BDBlocklyFlags blockly)
    : BDVarBase(std::move(version), std::move(name), std::move(description), type, std::move(className), attribute,
                blockly),
      isStatic_(isStatic) {}

// The empty class name lets the base keep `type` as given.
BDVar::BDVar(std::string version, std::string name, BDType type, std::string description, BDAttribute attribute,
             bool isStatic, BDBlocklyFlags blockly)
    : BDVar(std::move(version), std::move(name), std::move(description), type, {}, attribute, isStatic, blockly) {}

BDVar::BDVar(std::string version, std::string name, std::string className, std::string description,
             BDAttribute attribute, bool isStatic, BDBlocklyFlags blockly)
    : BDVar(std::move(version), std::move(name), std::move(description), BDType::Object, std::move(className),
            attribute, isStatic, blockly) {}

BDParam::BDParam(std::string version, std::string name, std::string description, BDType type, BDAttribute attribute,
                 BDBlocklyFlags blockly, std::optional<std::string> blocklyDefault)
    : BDVarBase(std::move(version), std::move(name), std::move(description), type, {}, attribute, blockly),
      blocklyDefault_(std::move(blocklyDefault)) {}

BDParam::BDParam(std::string version, std::string name, std::string description, std::string className,
                 BDAttribute attribute, BDBlocklyFlags blockly, std::optional<std::string> blocklyDefault)
    : BDVarBase(std::move(version), std::move(name), std::move(description), BDType::Object, std::move(className),
                attribute, blockly),
      blocklyDefault_(std::move(blocklyDefault)) {}

// The result is stored as the record's own type, so TypeAsString, Default and HasReturnValue
// describe what the function returns.
BDFunc::BDFunc(std::string version, std::string name, BDType result, std::string description,
               std::optional<std::vector<std::shared_ptr<BDParam>>> parameters, bool isStatic, BDBlocklyFlags blockly)
    : BDVar(std::move(version), std::move(name), std::move(description), result, {}, BDAttribute::Read, isStatic,
            blockly),
      parameters_(std::move(parameters)) {}

BDFunc::BDFunc(std::string version, std::string name, std::string resultClass, std::string description,
               std::optional<std::vector<std::shared_ptr<BDParam>>> parameters, bool isStatic, BDBlocklyFlags blockly)
    : BDVar(std::move(version), std::move(name), std::move(description), BDType::Object, std::move(resultClass),
            BDAttribute::Read, isStatic, blockly),
      parameters_(std::move(parameters)) {}

// The pointers are borrowed from parameters_ and last only as long as something owns those
// parameters. An absent list and an empty one both give no children.
std::vector<const IDocumentable*> BDFunc::children() const {
    std::vector<const IDocumentable*> list;
    if (parameters_)
        for (const auto& parameter : *parameters_) list.push_back(parameter.get());
    return list;
}

namespace {
std::vector<const IDocumentable*> Pointers(const std::vector<DocPtr>& docs) {
    std::vector<const IDocumentable*> list;
    for (const auto& doc : docs) list.push_back(doc.get());
    return list;
}
// Works byte by byte; the unsigned char parameter matters because tolower is undefined for
// negative values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

BDObject::BDObject(std::string version, std::string name, std::string description, bool isStatic,
                   std::vector<DocPtr> mappings, BDBlocklyFlags blockly)
    : BDObject(std::move(version), std::move(name), std::nullopt, std::move(description), isStatic,
               std::move(mappings), blockly) {}

BDObject::BDObject(std::string version, std::string name, std::optional<std::string> parentName,
                   std::string description, bool isStatic, std::vector<DocPtr> mappings, BDBlocklyFlags blockly)
    : version_(std::move(version)),
      name_(std::move(name)),
      parentName_(std::move(parentName)),
      description_(std::move(description)),
      isStatic_(isStatic),
      blockly_(blockly),
      mappings_(std::move(mappings)) {
    // BDFunc derives from BDVar, so functions are marked too, while nested objects keep their own
    // flag. The mark lands on the shared record itself and shows wherever else that record is
    // used.
    if (isStatic_)
        for (const auto& mapping : mappings_)
            if (auto* variable = dynamic_cast<BDVar*>(mapping.get())) variable->MarkStatic();
    // Lower-casing puts "alpha" before "Zoom", which plain byte order would reverse. Names that
    // differ only in case keep the order they were given in. The comparison dereferences the
    // entries, so mappings must not contain null.
    std::stable_sort(mappings_.begin(), mappings_.end(),
                     [](const DocPtr& a, const DocPtr& b) { return Lower(a->name()) < Lower(b->name()); });
}

std::vector<const IDocumentable*> BDObject::children() const { return Pointers(mappings_); }

BDModule::BDModule(std::string version, std::string name, std::string description, std::vector<DocPtr> mappings)
    : version_(std::move(version)),
      name_(std::move(name)),
      description_(std::move(description)),
      mappings_(std::move(mappings)) {}

std::vector<const IDocumentable*> BDModule::children() const { return Pointers(mappings_); }

// The validator sees the path from the root: for a parameter of a function in a module's object,
// that is module, object, function. The recursion has no cycle check and relies on the records
// forming a tree.
bool DocTools::Traverse(const IDocumentable* doc, const Validator& validator, Parents* parents) {
    Parents own;
    if (!parents) parents = &own;
    // A null record or an empty validator counts as not found.
    if (!doc || !validator) return false;
    if (validator(*parents, *doc)) return true;
    for (const auto* child : doc->children()) {
        parents->push_back(doc);
        const bool found = Traverse(child, validator, parents);
        // Popped before the result is checked, so the list is back to its earlier state even after
        // a hit. A validator that needs the path must copy it while it runs.
        parents->pop_back();
        if (found) return true;
    }
    return false;
}

DocTools::Parents DocTools::GetParents(const IDocumentable& item, const std::vector<DocPtr>& allDocs) {
    Parents found;
    for (const auto& doc : allDocs) {
        Parents parents;
        const bool hit = Traverse(
            doc.get(),
            [&](const Parents& at, const IDocumentable& candidate) {
                // Compares addresses, not names, so an equal-looking record elsewhere does not
                // match.
                if (&candidate != &item) return false;
                found = at;
                return true;
            },
            &parents);
        // The flag decides rather than `found` being empty, since an item that is itself a root
        // has no parents. Callers get an empty list both then and when the item is missing.
        if (hit) return found;
    }
    return {};
}

namespace {
int indenterLevel = -1;  // process-wide; the tools that print documentation run on one thread
}

// Starting from -1, the outermost indenter gives level 0 and no padding; a second one nested
// inside it gives level 1, four blanks.
DocTools::Indenter::Indenter() { ++indenterLevel; }
DocTools::Indenter::~Indenter() { --indenterLevel; }
int DocTools::Indenter::Level() { return indenterLevel; }

std::string DocTools::Indenter::Indent(std::string_view text, int extra) {
    const int level = indenterLevel + extra;
    // Also keeps a negative level from turning into a huge size_t count below.
    if (level < 1) return std::string(text);
    // Only the start of `text` is padded, not later lines within it. Level 1 with `extra` 1 gives
    // 8 blanks.
    return std::string(static_cast<size_t>(level * indentSize), indentChar) + std::string(text);
}

}  // namespace korvan::blocks::docs
