// The documentation of the Space module: the camera, the spot with its chaining objects and
// attach types, the material object, the spot kinds with members of their own and the Space object.

#include "blocks/api/SpaceModule.h"

#include "blocks/api/ContentSpots.h"
#include "blocks/api/MediaSpots.h"
#include "blocks/api/SpotMaterial.h"

namespace korvan::blocks {
namespace {
using namespace docs;

using Params = std::vector<std::shared_ptr<BDParam>>;

// Builds a parameter of a basic type, marked Read whatever the caller passes. The version is the
// parameter's own and may be later than that of its function: detach carries 1.4.3, its two
// parameters 2.0.0.
std::shared_ptr<BDParam> Param(const char* version, const char* name, const char* description, BDType type,
                               BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDParam>(version, name, description, type, BDAttribute::Read, blockly);
}
// As Param, but the type is given by name. The std::string passed in place of a BDType is what
// selects the class-name form of BDParam. The name is free text: onCollision passes a whole
// function signature here.
std::shared_ptr<BDParam> ClassParam(const char* version, const char* name, const char* description,
                                    const char* className, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDParam>(version, name, description, std::string(className), BDAttribute::Read, blockly);
}
// Read-only and per object unless the caller says otherwise. Unlike ClassVar, it takes no Blockly
// flags.
DocPtr Var(const char* version, const char* name, BDType type, const char* description,
           BDAttribute attribute = BDAttribute::Read, bool isStatic = false) {
    return std::make_shared<BDVar>(version, name, type, description, attribute, isStatic);
}
// The optional arguments are positional, so a caller that wants only the flags has to write out
// the attribute and isStatic before them, as the spot's interaction entry does.
DocPtr ClassVar(const char* version, const char* name, const char* className, const char* description,
                BDAttribute attribute = BDAttribute::Read, bool isStatic = false,
                BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDVar>(version, name, std::string(className), description, attribute, isStatic, blockly);
}
// A static function without parameters must still pass {} for params to reach isStatic, as the
// reset, pause and resume entries of Space do.
DocPtr Func(const char* version, const char* name, BDType result, const char* description, Params params = {},
            bool isStatic = false, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDFunc>(version, name, result, description, std::move(params), isStatic, blockly);
}
// The result class is plain text that the compiler cannot check against the records. A tween's
// "MoveFunc" must be spelled as in the ChainingObject call that describes it, so rename both
// together.
DocPtr ClassFunc(const char* version, const char* name, const char* resultClass, const char* description,
                 Params params = {}, bool isStatic = false, BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDFunc>(version, name, std::string(resultClass), description, std::move(params), isStatic,
                                    blockly);
}

// Describes the object a tween function returns. loopVersion goes to the record itself and to
// loop, loopType and ease; callbackVersion goes to onComplete and, through valueVersion, to from
// and duration. For RotateFunc, called with 1.3.1 and 1.3.0, that gives loop 1.3.1 but from 1.3.0;
// MoveFunc and ResizeFunc pass the same version twice. With rotation set, from takes a Quaternion
// instead of a Vector3 and fromEuler is added.
DocPtr ChainingObject(const char* name, const char* loopVersion, const char* callbackVersion, bool rotation) {
    const char* valueVersion = callbackVersion;
    // Every method gives the object's own name as its result, which is what documents the
    // chaining: rotate returns a RotateFunc, and loop on that returns a RotateFunc again.
    std::vector<DocPtr> members = {
        ClassFunc(loopVersion, "loop", name, "How often the tween plays: -1 without end, 0 or 1 once, n times.",
                  {Param(loopVersion, "loopCount", "The number of loops.", BDType::Number)}),
        ClassFunc(loopVersion, "loopType", name,
                  "How a loop follows the one before: from the start, back and forth, or onwards.",
                  {Param(loopVersion, "loopType", "A LoopType value.", BDType::Number)}),
        ClassFunc(callbackVersion, "onComplete", name, "The function to call when the tween ends.",
                  {Param(callbackVersion, "callback", "The function, or null to remove it.", BDType::Function,
                         BDBlocklyFlags::EventHandler)}),
        ClassFunc(valueVersion, "from", name, "Starts the tween again from this value.",
                  {Param(valueVersion, "value", "The start value.", rotation ? BDType::Quaternion : BDType::Vector3)}),
        ClassFunc(valueVersion, "duration", name, "Starts the tween again with this duration.",
                  {Param(valueVersion, "seconds", "Seconds, above 0.", BDType::Number)}, false, BDBlocklyFlags::Hide),
        ClassFunc(loopVersion, "ease", name, "The easing curve.",
                  {Param(loopVersion, "easeType", "An EaseType value from 1 to 31.", BDType::Number)}),
    };
    // Rotations need a second start method because their from takes a Quaternion, while fromEuler
    // takes degrees in a Vector3. Its version is written out rather than taken from the arguments,
    // so another rotating object would also show 1.3.0.
    if (rotation)
        members.push_back(ClassFunc("1.3.0", "fromEuler", name, "Starts the rotation again from these Euler angles.",
                                    {Param("1.3.0", "value", "Euler angles in degrees.", BDType::Vector3)}));
    return std::make_shared<BDObject>(loopVersion, name, "Object used for function chaining.", false, std::move(members),
                                      BDBlocklyFlags::ChainingObject);
}

// The numbers 0, 1 and 2 stand only inside the descriptions, so a change to the constants
// themselves has to be repeated here by hand. The members are marked static because they are read
// from AttachType itself, without an instance.
DocPtr AttachTypeDocs() {
    return std::make_shared<BDObject>(
        "1.4.3", "AttachType", "Constants used for setting the AttachType.", true,
        std::vector<DocPtr>{
            Var("1.4.3", "normal", BDType::Number, "Spot follows parent position and rotation. (value 0, default)",
                BDAttribute::Read, true),
            Var("1.4.3", "keepYUp", BDType::Number,
                "Spot follows parent position and rotation but always keeps Y pointing upwards. (value 1)",
                BDAttribute::Read, true),
            Var("1.4.3", "noRotation", BDType::Number,
                "Spot follows parent position and rotation without rotating the spot. (value 2)", BDAttribute::Read,
                true)});
}

// No entry passes an attribute, so the default applies and the whole camera is documented as
// read-only. The camera entry of Space refers to this record by the name "Camera".
DocPtr CameraDocs() {
    return std::make_shared<BDObject>(
        "0.1.1", "Camera", "The player camera.", false,
        std::vector<DocPtr>{Var("0.1.1", "position", BDType::Vector3, "World position."),
                            Var("0.1.1", "rotation", BDType::Quaternion, "World rotation."),
                            Var("0.1.1", "rotationEuler", BDType::Vector3, "World rotation in degrees."),
                            Var("1.1.0", "forward", BDType::Vector3, "The direction the camera looks."),
                            Var("2.0.0", "up", BDType::Vector3, "The camera's up direction."),
                            Var("2.0.0", "right", BDType::Vector3, "The camera's right direction.")});
}

// Builds the Spot record from one flat list. The list ends with whole records: the three chaining
// objects, the material and AttachType are nested in Spot and are therefore not added to the
// module's own list. An entry cannot be identified by name alone, since moveTo and rotateTo each
// occur twice, with different parameters, versions and results.
DocPtr SpotDocs() {
    const auto chainingInput = BDBlocklyFlags::ChainingInput;
    // The callback as a tween's last parameter is flagged Hide, whereas the onComplete method of
    // the chaining objects flags its parameter EventHandler. Both document a function called when
    // the tween ends, so keep their meaning in step.
    const auto onComplete = [](const char* version) {
        return Param(version, "onComplete", "Called when the tween ends.", BDType::Function, BDBlocklyFlags::Hide);
    };
    // Documents one tween function, using the same version for the function and its three
    // parameters. The "move" call below gives move(translation, duration, onComplete) with the
    // result MoveFunc, all at 1.3.0. The plain moveTo entry at 0.2.2 has only two parameters and
    // no result; the tween form at 1.3.0 stands beside it as an overload and does not replace it.
    const auto tween = [&](const char* version, const char* name, const char* result, const char* description,
                           const char* valueName, BDType valueType) {
        return ClassFunc(version, name, result, description,
                         {Param(version, valueName, "The value.", valueType),
                          Param(version, "duration", "Seconds.", BDType::Number), onComplete(version)},
                         false, chainingInput);
    };
    // An entry without this is read-only. The pose is documented as settable through position,
    // rotation, rotationEuler and scale, but not through forward, up or right, and isMoving,
    // isRotating and isResizing can only be read.
    const auto rw = BDAttribute::ReadWrite;
    // None of the variables and functions written out here is static, in contrast to those of
    // Space. isPausing, pause and resume occur in both lists, here for one spot and there for all
    // spots, so a change in how pausing works is likely to concern both.
    std::vector<DocPtr> members = {
        Var("0.2.2", "name", BDType::String, "The spot's name."),
        Var("0.2.2", "id", BDType::String, "The spot's id."),
        Var("0.2.5", "type", BDType::String, "The kind of spot, such as GLTFSpot."),
        Var("0.2.2", "position", BDType::Vector3, "Position relative to the space.", rw),
        Var("0.2.2", "rotation", BDType::Quaternion, "Rotation relative to the space.", rw),
        Var("0.2.2", "rotationEuler", BDType::Vector3, "Rotation in degrees relative to the space.", rw),
        Var("1.1.0", "scale", BDType::Vector3, "Scale.", rw),
        Var("1.5.0", "forward", BDType::Vector3, "The spot's forward direction."),
        Var("2.0.0", "up", BDType::Vector3, "The spot's up direction."),
        Var("2.0.0", "right", BDType::Vector3, "The spot's right direction."),
        Func("0.2.2", "reset", BDType::None, "Back to the initial pose; stops everything."),
        tween("1.3.0", "move", "MoveFunc", "Moves by a translation.", "translation", BDType::Vector3),
        Func("0.2.2", "moveTo", BDType::None, "Moves to a position.",
             {Param("0.2.2", "targetPos", "The position.", BDType::Vector3),
              Param("0.2.2", "duration", "Seconds.", BDType::Number)}),
        tween("1.3.0", "moveTo", "MoveFunc", "Moves to a position.", "targetPos", BDType::Vector3),
        tween("1.3.0", "rotate", "RotateFunc", "Turns by Euler angles.", "eulerRot", BDType::Vector3),
        Func("1.2.1", "rotateTo", BDType::None, "Turns to a rotation the shortest way.",
             {Param("1.2.1", "eulerRot", "Euler angles in degrees.", BDType::Vector3),
              Param("1.2.1", "duration", "Seconds.", BDType::Number)}),
        tween("1.3.0", "rotateTo", "RotateFunc", "Turns to a rotation the shortest way.", "eulerRot", BDType::Vector3),
        tween("1.4.3", "resize", "ResizeFunc", "Changes the scale by an amount.", "changeInScale", BDType::Vector3),
        tween("1.4.3", "resizeTo", "ResizeFunc", "Changes the scale to a value.", "targetScale", BDType::Vector3),
        Var("1.3.0", "isMoving", BDType::Boolean, "A movement runs."),
        Var("1.3.0", "isRotating", BDType::Boolean, "A rotation runs."),
        Var("1.4.3", "isResizing", BDType::Boolean, "A scaling runs."),
        Func("0.2.4", "stop", BDType::None, "Stops every movement, rotation and scaling."),
        Func("1.2.0", "stopMove", BDType::None, "Stops the movement."),
        Func("1.2.0", "stopRotate", BDType::None, "Stops the rotation."),
        Func("1.4.3", "stopResize", BDType::None, "Stops the scaling."),
        Func("0.2.2", "show", BDType::None, "Shows the spot."),
        Func("0.2.2", "hide", BDType::None, "Hides the spot."),
        Var("1.0.0", "isVisible", BDType::Boolean, "Whether the spot is shown.", rw),
        Func("0.2.3", "facingCameraStart", BDType::None, "Keeps turning the spot to face the camera.",
             {Param("0.2.3", "allAxis", "Turn about every axis, not only the vertical one.", BDType::Boolean)}),
        Func("0.2.3", "facingCameraStop", BDType::None, "Stops facing the camera."),
        Var("0.2.3", "isAlwaysFacingCamera", BDType::Boolean, "Whether the spot faces the camera.", rw),
        Var("1.1.0", "isPausing", BDType::Boolean, "Whether scripted movement is paused.", rw),
        Func("1.1.0", "pause", BDType::None, "Pauses scripted movement."),
        Func("1.1.0", "resume", BDType::None, "Resumes scripted movement."),
        ClassVar("1.1.0", "physics", "SpotPhysics", "The spot's physics."),
        ClassVar("1.4.3", "animation", "SpotAnimation", "The spot's animations."),
        ClassVar("2.0.0", "interaction", "SpotInteraction", "The spot's interaction.", BDAttribute::Read, false,
                 chainingInput),
        ClassVar("1.4.2", "material", "SpotMaterial", "The spot's material.", rw),
        ClassFunc("1.4.3", "attachTo", "Spot", "Follows another spot, or a named part of it.",
                  {ClassParam("1.4.3", "spot", "The spot to follow.", "Spot"),
                   Param("1.4.3", "meshName", "A part of that spot, or null.", BDType::String)},
                  false, BDBlocklyFlags::StatementConnector | BDBlocklyFlags::IgnoreStatementOutput),
        ClassFunc("1.4.3", "attachToCamera", "Spot", "Follows the camera.",
                  {Param("1.4.3", "attachType", "An AttachType value.", BDType::Number)}),
        ClassFunc("2.0.0", "attachToInteractor", "Spot", "Follows a hand or pointer.",
                  {Param("2.0.0", "interactor", "The interactor of an interaction event.", BDType::Object),
                   Param("2.0.0", "attachType", "An AttachType value.", BDType::Number)}),
        ClassFunc("1.4.3", "detach", "Spot", "Stops following.",
                  {Param("2.0.0", "keepVelocity", "Keep moving as it moved.", BDType::Boolean),
                   Param("2.0.0", "keepAngularVelocity", "Keep turning as it turned.", BDType::Boolean)}),
        ClassVar("1.4.3", "attachedTo", "Spot", "The spot this spot follows, or null."),
        Var("1.4.3", "isAttached", BDType::Boolean, "Whether the spot follows anything."),
        Var("1.4.3", "isAttachedToCamera", BDType::Boolean, "Whether the spot follows the camera."),
        Var("1.4.3", "isAttachedToSpot", BDType::Boolean, "Whether the spot follows a spot."),
        ClassFunc("1.5.1", "onCollision", "Spot", "The function to call when the spot collides.",
                  {ClassParam("1.5.1", "callback", "The function, or null to remove it.",
                              "function(EventModule.CollisionEventParameters)", BDBlocklyFlags::EventHandler)}),
        Var("2.0.0", "enableCollisionEvents", BDType::Boolean, "Whether collisions reach onCollision.", rw),
        ChainingObject("MoveFunc", "1.3.1", "1.3.1", false),
        ChainingObject("RotateFunc", "1.3.1", "1.3.0", true),
        ChainingObject("ResizeFunc", "1.4.3", "1.4.3", false),
        SpotMaterial::GetDocumentation(),
        AttachTypeDocs(),
    };
    // 0.2.2 is the earliest version among the entries written out above; later ones state their
    // own, up to 2.0.0.
    return std::make_shared<BDObject>("0.2.2", "Spot", "An object representing a spot.", false, std::move(members));
}

// Describes the object scripts use without an instance, so each member passes true for isStatic; a
// new one that leaves it out would be documented as belonging to an instance.
DocPtr SpaceDocs() {
    // Makes a new parameter at each call, so show and hide do not share one. Its version is fixed
    // at 0.1.1, which is why getSpot, itself at 0.2.2, writes out its own spotName parameter.
    const auto name = [] { return Param("0.1.1", "spotName", "The spot's name.", BDType::String); };
    // An unknown spot is documented in two ways: getSpot and getSpotById give null, while show and
    // hide give false.
    return std::make_shared<BDObject>(
        "0.1.1", "Space", "Space related functions and variables", true,
        std::vector<DocPtr>{
            Var("0.1.1", "spotIds", BDType::ArrayOfString, "The ids of all spots.", BDAttribute::Read, true),
            Var("0.1.1", "spotNames", BDType::ArrayOfString, "The names of all spots.", BDAttribute::Read, true),
            Var("1.0.0", "spots", BDType::ArrayOfSpot, "All spots.", BDAttribute::Read, true),
            ClassVar("0.1.1", "camera", "Camera", "The player camera.", BDAttribute::Read, true),
            ClassFunc("0.2.2", "getSpot", "Spot", "The spot with that name, or null.",
                      {Param("0.2.2", "spotName", "The spot's name.", BDType::String)}, true),
            ClassFunc("0.2.2", "getSpotById", "Spot", "The spot with that id, or null.",
                      {Param("0.2.2", "uuid", "The spot's id.", BDType::String)}, true),
            Func("0.1.1", "show", BDType::Boolean, "Shows the spot; false when no spot has the name.", {name()}, true),
            Func("0.1.1", "hide", BDType::Boolean, "Hides the spot; false when no spot has the name.", {name()}, true),
            Func("0.2.3", "reset", BDType::None, "Starts the space's scripts again.", {}, true),
            Var("1.1.0", "isPausing", BDType::Boolean, "Whether the scripted movement of all spots is paused.",
                BDAttribute::ReadWrite, true),
            Func("1.1.0", "pause", BDType::None, "Pauses the scripted movement of all spots.", {}, true),
            Func("1.1.0", "resume", BDType::None, "Resumes the scripted movement of all spots.", {}, true)});
}

}  // namespace

// Puts the module's documentation together from the records built above and those the spot kinds
// supply themselves. A member of one kind, such as the audio spot, is therefore documented in that
// kind's class, while members common to spots belong in SpotDocs. The records are handed over in
// the order they are added here: Camera, Spot, code and 3D text spots, the video-based ones,
// audio, Space and the AI avatar.
docs::BDModule SpaceModule::GetDocumentation() {
    // Kept in a variable because the begin and end used below must come from the same container; a
    // separate call for each could give iterators into two different ones.
    auto videoBased = BlocksVideoBasedSpot::GetDocumentation();
    std::vector<DocPtr> records = {CameraDocs(), SpotDocs(), BlocksCodeSpot::GetDocumentation(),
                                   BlocksText3DSpot::GetDocumentation()};
    // The video-based kinds supply a list of records rather than a single one, hence the range
    // insert where the others use push_back.
    records.insert(records.end(), videoBased.begin(), videoBased.end());
    records.push_back(BlocksAudioSpot::GetDocumentation());
    records.push_back(SpaceDocs());
    records.push_back(BlocksAIAvatarSpot::GetDocumentation());
    // The module carries 0.1.1, like its Camera and Space records. The list is moved out, so
    // records must not be used after this.
    return BDModule("0.1.1", "Space module", "Everything space related", std::move(records));
}

}  // namespace korvan::blocks
