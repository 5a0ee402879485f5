#pragma once
// Test fixtures: box and quad meshes, a flat-coloured object, and a camera with its own target.

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace korvan::render::tests {

// A unit box centred on the origin, front faces outwards.
inline std::shared_ptr<Mesh> BoxMesh() {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Seen from outside (looking along -n): right = up x forward gives corners clockwise.
        const Vector3 forward = -n;
        const Vector3 up = std::abs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Vector3 right = glm::cross(up, forward);
        const Vector3 c = n * 0.5f, r = right * 0.5f, u = up * 0.5f;
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// A unit quad in the xy plane facing -z (seen by a camera looking along +z), uv 0..1 over it.
inline std::shared_ptr<Mesh> QuadMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

inline std::shared_ptr<Material> MakeMaterial(std::string_view shader, const Color& color = Color::White()) {
    auto material = std::make_shared<Material>(Shader::Find(shader));
    material->SetMainColor(color);
    return material;
}

inline engine::Ref<MeshRenderer> AddShape(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                          const Vector3& position, const Vector3& scale = Vector3One) {
    auto object = engine::GameObject::Create("shape");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A disabled camera at the origin looking along +z into its own target; it renders on request.
inline engine::Ref<Camera> AddCamera(int width, int height, int depthBits = 24) {
    auto camera = engine::GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->SetTargetTexture(std::make_shared<RenderTexture>(width, height, depthBits));
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Black());
    return camera;
}

inline Color32 PixelOf(const Camera& camera, int x, int y) {
    return ToColor32(camera.TargetTexture()->GetPixel(x, y));
}

}  // namespace korvan::render::tests
