// The script API's documentation records: version tags, static objects and their sorted members,
// type names and defaults, and the tree walks tools use.

#include <gtest/gtest.h>

#include <set>

#include "blocks/api/AnimationModule.h"
#include "blocks/api/CoreModule.h"
#include "blocks/api/InteractionModule.h"
#include "blocks/api/PhysicsModule.h"
#include "blocks/api/documentation/Documentation.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/tests/TestHost.h"

using namespace korvan::blocks::docs;

// The tag follows major and minor and ignores the patch number: 1.5.0 and 1.5.3 are both New.
// Later versions go through Beta (1.6) and Alpha (1.7) to Preview (2.0), and 1.4.3 has no tag.
// Texts that aren't full versions, such as "1", "1.x" or an empty one, give None instead of an
// error.
TEST(DocumentationTest, VersionTagsAgainstTheCurrentApiVersion) {
    struct Case {
        const char* version;
        VersionTag tag;
    } cases[] = {
        {"1.5.0", VersionTag::New}, {"1.5.3", VersionTag::New},   {"1.6.0", VersionTag::Beta},
        {"1.7.2", VersionTag::Alpha}, {"2.0.0", VersionTag::Preview}, {"1.4.3", VersionTag::None},
        {"0.1.1", VersionTag::None}, {"1", VersionTag::None},       {"1.x", VersionTag::None},
        {"", VersionTag::None},
    };
    for (const auto& c : cases) EXPECT_EQ(GetVersionTag(c.version), c.tag) << c.version;
    // The record gives its tag as text, worked out from its version.
    EXPECT_EQ(BDVar("1.6.0", "x", BDType::Number).versionTag(), "Beta");
}

// The members are passed in the order deltaTime, b, A, c and come back sorted. None of them is
// marked static when it is made, so the mark has to come from the object that takes them in.
TEST(DocumentationTest, AStaticObjectMarksItsMembersStaticAndSortsThemByName) {
    BDObject time("1.0.0", "Time", "clock", true,
                  {std::make_shared<BDVar>("1.0.0", "deltaTime", BDType::Number),
                   std::make_shared<BDFunc>("1.0.0", "b", BDType::None), std::make_shared<BDVar>("1.0.0", "A", BDType::String),
                   std::make_shared<BDVar>("1.0.0", "c", BDType::String)});
    std::vector<std::string> names;
    for (const auto& mapping : time.mappings()) {
        names.push_back(mapping->name());
        // The cast holds for the function 'b' as well, because a BDFunc is also a BDVar.
        EXPECT_TRUE(dynamic_cast<const BDVar&>(*mapping).isStatic()) << mapping->name();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", "deltaTime"}));
    BDObject instance("1.0.0", "Spot", "a spot", false, {std::make_shared<BDVar>("1.0.0", "name", BDType::String)});
    // The same kind of member stays unmarked in an object that isn't static.
    EXPECT_FALSE(dynamic_cast<const BDVar&>(*instance.mappings()[0]).isStatic());
}

TEST(DocumentationTest, TypeNamesAndDefaults) {
    // A type given as text is kept as the shown name, while type() reports it as Object. Types
    // given by enumerator have their own names, number in lower case but ArrayOfSpot as written.
    EXPECT_EQ(BDParam("1.0.0", "spot", "", std::string("Spot")).TypeAsString(), "Spot");
    EXPECT_EQ(BDParam("1.0.0", "spot", "", std::string("Spot")).type(), BDType::Object);
    EXPECT_EQ(BDParam("1.0.0", "n", "", BDType::Number).TypeAsString(), "number");
    EXPECT_EQ(BDParam("1.0.0", "list", "", BDType::ArrayOfSpot).TypeAsString(), "ArrayOfSpot");
    // A rotation defaults to the identity with w = 1, since four zeros wouldn't be a rotation.
    EXPECT_EQ(BDVar("1.0.0", "q", BDType::Quaternion).Default(), korvan::blocks::ScriptValue::parse(R"({"x":0,"y":0,"z":0,"w":1})"));
    EXPECT_EQ(BDVar("1.0.0", "s", BDType::String).Default(), "");
    // An object has no default of its own, so the value is null and not an empty object.
    EXPECT_TRUE(BDVar("1.0.0", "o", BDType::Object).Default().is_null());
    EXPECT_FALSE(BDFunc("1.0.0", "f", BDType::None).HasReturnValue());
    // The two flags together must make 130, that is 128 + 2. Fixing the number here catches a
    // renumbering of the enumerators.
    EXPECT_EQ(BDFunc("1.0.0", "f", BDType::Number, "", std::nullopt, false, BDBlocklyFlags::StatementConnector |
                                                                             BDBlocklyFlags::IgnoreStatementOutput)
                  .blockly(),
              static_cast<BDBlocklyFlags>(130));
    EXPECT_TRUE(HasFlag(static_cast<BDBlocklyFlags>(130), BDBlocklyFlags::IgnoreStatementOutput));
    EXPECT_FALSE(HasFlag(static_cast<BDBlocklyFlags>(130), BDBlocklyFlags::Hide));
}

// Builds the chain module, object, function, parameter, and puts a module without content before
// it, so the searches have to go on past a branch that holds nothing.
TEST(DocumentationTest, FindAndParentsWalkModulesObjectsFunctionsAndParameters) {
    auto parameter = std::make_shared<BDParam>("1.0.0", "milliseconds", "", BDType::Number);
    auto function = std::make_shared<BDFunc>("1.0.0", "setTimeout", BDType::BigInt, "",
                                             std::vector<std::shared_ptr<BDParam>>{parameter});
    auto object = std::make_shared<BDObject>("1.0.0", "Time", "", true, std::vector<DocPtr>{function});
    auto module = std::make_shared<BDModule>("1.0.0", "TimeModule", "", std::vector<DocPtr>{object});
    auto other = std::make_shared<BDModule>("1.0.0", "Other", "", std::vector<DocPtr>{});
    const std::vector<DocPtr> docs{other, module};

    const auto parents = DocTools::GetParents(*parameter, docs);
    // The path runs from the outermost record inwards and leaves out the parameter itself: module,
    // object, function. The checks compare addresses, so the results must be the very records in
    // the tree and not copies.
    ASSERT_EQ(parents.size(), 3u);
    EXPECT_EQ(parents.back(), function.get());
    EXPECT_EQ(parents[1], object.get());
    EXPECT_EQ(parents[0], module.get());
    // A record that isn't in the tree has no parents; the answer is an empty list, not an error.
    EXPECT_TRUE(DocTools::GetParents(BDVar("1.0.0", "loose", BDType::Number), docs).empty());

    const BDFunc* found = nullptr;
    EXPECT_TRUE(DocTools::FindInDocs<BDFunc>("setTimeout", docs, found));
    EXPECT_EQ(found, function.get());
    const BDObject* missing = nullptr;
    // A match needs both the name and the record type. setTimeout exists as a function, so asking
    // for an object of that name fails and leaves the output pointer null.
    EXPECT_FALSE(DocTools::FindInDocs<BDObject>("setTimeout", docs, missing));
    EXPECT_EQ(missing, nullptr);
    // A null record ends the walk with false, even though the callback would accept anything.
    EXPECT_FALSE(DocTools::Traverse(nullptr, [](const auto&, const auto&) { return true; }));
}

// The level is shared static state driven by the lifetime of Indenter objects: the first one
// stands for level 0, each nested one adds a level, and leaving its scope takes the level away.
// Text can be indented without one and is then left as it is.
TEST(DocumentationTest, IndentersNestAndPadByFourBlanks) {
    EXPECT_EQ(DocTools::Indenter::Indent("x"), "x");
    DocTools::Indenter outer;
    EXPECT_EQ(DocTools::Indenter::Indent("x"), "x");  // level 0
    {
        DocTools::Indenter inner;
        EXPECT_EQ(DocTools::Indenter::Indent("x"), "    x");
        // The second argument shifts the level for this call: (1 + 1) x 4 = 8 blanks, and -1
        // brings it back to none.
        EXPECT_EQ(DocTools::Indenter::Indent("x", 1), "        x");
        EXPECT_EQ(DocTools::Indenter::Indent("x", -1), "x");
    }
    // The inner Indenter is gone and the outer one still lives, which is level 0 again.
    EXPECT_EQ(DocTools::Indenter::Level(), 0);
}

// Goes through what each module of the host registers and looks for a documentation record of the
// right kind under the same name, so a script function added without documentation fails here.
TEST(DocumentationTest, EveryModuleDocumentsWhatItPublishes) {
    using namespace korvan::blocks;
    korvan::blocks::testing::TestHost host;
    // A module added to the host needs its documentation added to this list too, or its names
    // won't be found. The animation object has a record of its own beside its module.
    const std::vector<DocPtr> docs{std::make_shared<BDModule>(DebugModule::GetDocumentation()),
                                   std::make_shared<BDModule>(TimeModule::GetDocumentation()),
                                   std::make_shared<BDModule>(NetworkModule::GetDocumentation()),
                                   std::make_shared<BDModule>(CoreModule::GetDocumentation()),
                                   std::make_shared<BDModule>(UtilityModule::GetDocumentation()),
                                   std::make_shared<BDModule>(SpaceModule::GetDocumentation()),
                                   std::make_shared<BDModule>(EventModule::GetDocumentation()),
                                   std::make_shared<BDModule>(PhysicsModule::GetDocumentation()),
                                   std::make_shared<BDModule>(InteractionModule::GetDocumentation()),
                                   std::make_shared<BDModule>(AnimationModule::GetDocumentation()),
                                   AnimationModule::AnimationObjectDocumentation()};
    // Reached by scripts of older editors, never offered to authors.
    const std::set<std::string> undocumented = {"GetText3DSpot", "GetVideoSpot", "GetHoloPresenterSpot"};
    for (const auto& module : host.modules()) {
        for (const auto& mapping : module->Register()) {
            std::string name;
            // A mapping holds one of several kinds, and get_if gives null for the others, so at
            // most one of these two lines sets the name.
            if (const auto* func = std::get_if<FuncMap>(&mapping)) name = func->javascriptKeyword;
            if (const auto* handler = std::get_if<EventHandlerMap>(&mapping)) name = handler->javascriptFunction;
            if (const auto* object = std::get_if<ClassMap>(&mapping)) {
                if (object->javascriptObjectName.starts_with("__")) continue;  // private to the module's script
                const BDObject* found = nullptr;
                // Fatal, because the record found is dereferenced for its members below.
                ASSERT_TRUE(DocTools::FindInDocs<BDObject>(object->javascriptObjectName, docs, found));
                for (const auto& [member, function] : object->classObject->Members()) {
                    if (undocumented.count(member)) continue;
                    const BDFunc* documented = nullptr;
                    // Searches just this object's record, so a function of the same name in
                    // another object can't stand in for a missing one.
                    EXPECT_TRUE(DocTools::FindInDocs<BDFunc>(member, {std::make_shared<BDObject>(*found)}, documented))
                        << member;
                }
                continue;
            }
            if (name.empty()) continue;  // a script text
            const BDFunc* found = nullptr;
            EXPECT_TRUE(DocTools::FindInDocs<BDFunc>(name, docs, found)) << name;
        }
    }
}
