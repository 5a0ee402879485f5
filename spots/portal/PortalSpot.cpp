/*
 * Holds the parts of a portal that don't depend on its kind: stencil values, the door test, the
 * answers to scale commands and the objects of the layout. The templates in the header call into
 * it, so the arithmetic and the mesh are compiled once. Scaling writes the door's size into the
 * shared record, and the view and the door test read it from there.
 */
#include "spots/portal/PortalSpot.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "spots/image/ImageSpot.h"

namespace korvan {

int StencilIdPool::Spawn() {
    // After 11 and 12 are handed out and 11 comes back, the next calls give 11 and then 13.
    // Released values aren't checked for duplicates, so each may be returned just once.
    if (released_.empty()) return factory_.Create();
    const int id = released_.back();
    released_.pop_back();
    return id;
}

std::string ScaleStartState::ToString() const { return fmt::format("[ScaleStartState ({}x{})]", Width, Height); }

namespace detail {

// A single zero, infinite or NaN component is enough for false; callers ask this before
// InverseTransformPoint.
bool HasExtent(const Vector3& scale) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(scale[i]) || scale[i] == 0) return false;
    return true;
}

// Local units times the scale are metres, times 100 centimetres. With x = 0.4 and scale 2 the
// point is 80 cm off the centre, which fits a 200 cm wide door (half is 100). The edge counts as
// inside, and z is ignored because the caller has already found the plane crossed.
bool InsideDoor(const Vector3& localPoint, float worldScale, float widthCm, float heightCm) {
    const float x = localPoint.x * worldScale * 100;
    const float y = localPoint.y * worldScale * 100;
    return std::abs(y) <= heightCm / 2 && std::abs(x) <= widthCm / 2;
}

void AnswerPortalScale(const std::shared_ptr<PortalSpotResponse>& record,
                       const rx::ReactiveCommand<std::function<void(std::any)>>& getState,
                       const rx::ReactiveCommand<SpotUpdateScaleArgs>& update,
                       const rx::ReactiveCommand<std::function<void(std::string)>>& getText,
                       CompositeDisposable& subscriptions) {
    subscriptions.Add(getState.Subscribe([record](const std::function<void(std::any)>& callback) {
        // Without a door the callback isn't called at all, so the asker gets no state to scale
        // from.
        if (record->UseDoor && callback) callback(std::any(ScaleStartState{record->Width(), record->Height()}));
    }));
    subscriptions.Add(update.Subscribe([record](const SpotUpdateScaleArgs& args) {
        // The pointer form of any_cast gives null for an empty or foreign state instead of
        // throwing.
        const auto* start = std::any_cast<ScaleStartState>(&args.StartState);
        if (!start || !std::isfinite(args.Scale)) {
            Log::Warning("A portal's scale starts from a ScaleStartState and a finite factor; left as it is");
            return;
        }
        // Scales from the gesture's start, not from the current size, so repeated updates neither
        // compound nor pile up rounding. From 90x200 a factor of 1.5 gives 135x300, and a
        // following 1.1 gives 99x220. A zero or negative factor ends at 1.
        record->SetWidth(std::max(1.0f, std::nearbyint(start->Width * args.Scale)));
        record->SetHeight(std::max(1.0f, std::nearbyint(start->Height * args.Scale)));
    }));
    subscriptions.Add(getText.Subscribe([record](const std::function<void(std::string)>& callback) {
        if (callback) callback(fmt::format("{:.0f}x{:.0f}cm", record->Width(), record->Height()));
    }));
}

int MainTexId() {
    static const int id = render::PropertyToID("_MainTex");
    return id;
}

int StencilPropertyId() {
    static const int id = render::PropertyToID("_Stencil");
    return id;
}

namespace {

// A sphere of radius 1 whose triangles face its centre, with the panorama's uv: u around, v up.
std::shared_ptr<render::Mesh> InsideSphere() {
    // Built on the first call and shared by all bubbles, so changing the mesh through one renderer
    // would change it for the others.
    static const std::shared_ptr<render::Mesh> sphere = [] {
        // Both loops below run to and including the count, giving 17 x 33 vertices. The last
        // column repeats the first one's positions with u = 1; without it the last strip would run
        // the picture backwards to u = 0.
        constexpr int kRings = 16, kSegments = 32;
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        for (int ring = 0; ring <= kRings; ++ring) {
            const float v = static_cast<float>(ring) / kRings;
            // The angle starts at the bottom: v = 0 gives y = -1, v = 0.5 gives 0 and v = 1 gives
            // 1.
            const float polar = v * std::numbers::pi_v<float>;
            for (int segment = 0; segment <= kSegments; ++segment) {
                const float u = static_cast<float>(segment) / kSegments;
                const float around = u * 2 * std::numbers::pi_v<float>;
                const Vector3 point(std::sin(polar) * std::cos(around), -std::cos(polar), std::sin(polar) * std::sin(around));
                vertices.push_back(point);
                normals.push_back(-point);
                uv.emplace_back(u, v);
            }
        }
        std::vector<int> triangles;
        for (int ring = 0; ring < kRings; ++ring)
            for (int segment = 0; segment < kSegments; ++segment) {
                // `b` lies one ring above `a`: the first square has a = 0 and b = 33 and gives 0,
                // 1, 33 and 1, 34, 33. This order turns the faces towards the centre; swapping two
                // indices would turn them outwards.
                const int a = ring * (kSegments + 1) + segment, b = a + kSegments + 1;
                triangles.insert(triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
        auto mesh = std::make_shared<render::Mesh>();
        mesh->SetName("InsideSphere");
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }();
    return sphere;
}

engine::Ref<render::MeshRenderer> AddRenderer(const char* name, engine::Transform& parent, std::shared_ptr<render::Mesh> mesh,
                                              std::string_view shader) {
    auto object = engine::GameObject::Create(name, &parent);
    object->AddComponent<render::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto renderer = object->AddComponent<render::MeshRenderer>();
    // Each renderer gets a material of its own, so a stencil value set on one doesn't reach the
    // others. The view later gives the portal's value to the door and the masked bubble; the plain
    // bubble stays at 0.
    auto material = std::make_shared<render::Material>(render::Shader::Find(shader));
    material->SetInt(StencilPropertyId(), 0);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

}  // namespace

PortalLayout MakePortalLayout(engine::GameObject& root) {
    PortalLayout layout;
    layout.preview = engine::GameObject::Create("Preview", &root.GetTransform());
    layout.previewBounds = &engine::GameObject::Create("Bounds", &layout.preview->GetTransform())->GetTransform();
    layout.previewSprite = &engine::GameObject::Create("Sprite", &layout.preview->GetTransform())->GetTransform();
    layout.content = engine::GameObject::Create("Content", &root.GetTransform());
    auto& content = layout.content->GetTransform();
    // Kept apart from the door's quad, which the view scales to the door's size. Were the quad the
    // portal transform, that size would enter its local space and upset InsideDoor's centimetres.
    layout.doorCentre = &engine::GameObject::Create("DoorCentre", &content)->GetTransform();
    layout.portal = AddRenderer("Portal", content, PictureQuad(), render::BuiltinShaders::UnlitColor);
    layout.bubble = AddRenderer("Bubble", content, InsideSphere(), render::BuiltinShaders::UnlitTexture);
    layout.maskedBubble = AddRenderer("MaskedBubble", content, InsideSphere(), render::BuiltinShaders::UnlitTexture);
    // Both bubbles have the same size and centre, so the panorama stays put when the view swaps
    // one for the other on entering.
    layout.bubble->GetTransform().SetLocalScale(Vector3(10.0f));
    layout.maskedBubble->GetTransform().SetLocalScale(Vector3(10.0f));
    layout.portalBack = engine::GameObject::Create("PortalBack", &content);
    layout.portalExit = engine::GameObject::Create("PortalExit", &content);
    return layout;
}

}  // namespace detail

}  // namespace korvan
