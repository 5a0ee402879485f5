/*
 * Turns glTF data into engine textures, meshes, game objects and animation clips, mirroring x and
 * reversing triangle winding on the way. A load runs tinygltf with its file access limited to one
 * folder, then makes textures and meshes at once; nothing is placed until Instantiate walks a
 * scene's nodes. Both stages share the GltfImport, so a load must come first: Instantiate reads
 * its model and meshes and fills in its root, node objects and materials. Accessor data passes
 * through AccessorView, whose ranges are checked before elements are read. Data that cannot be
 * read throws GltfImportError, while parts that can be spared are logged and left out.
 */
#include "spots/gltf/GltfImporter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "platform/engine/Animation.h"
#include "platform/engine/Log.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"

namespace korvan {

namespace {

// Extensions the importer itself understands; others in extensionsRequired must be registered
// with CustomExtensionsRegistry by whoever handles them.
const std::set<std::string, std::less<>> kBuiltInExtensions = {
    "KHR_texture_transform", "KHR_materials_unlit", "KHR_lights_punctual", "KHR_mesh_quantization"};

// ---- handedness: mirror x ----

Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
// Mirroring x turns a rotation about (x, y, z) into the same angle about (x, -y, -z), so w and x
// stay and y and z change sign. The constructor takes w first. A quarter turn about y, (0.707, 0,
// 0.707, 0) in w x y z order, becomes (0.707, 0, -0.707, 0), the opposite turn, because +x now
// points the other way.
Quaternion Mirror(const Quaternion& q) { return Quaternion(q.w, q.x, -q.y, -q.z); }

// ---- accessors ----

std::size_t ComponentSize(int componentType) {
    // Zero marks a component type this importer cannot read: ViewOf and Densify test for it and
    // throw, so later code can step with the size and divide by it.
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// MAT2 and VEC4 both give 4, so the count alone does not tell them apart. As with ComponentSize, 0
// means unknown and makes ViewOf throw.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT2: return 4;
        case TINYGLTF_TYPE_MAT3: return 9;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// Multi-byte values are copied with memcpy, since file data carries no alignment promise. A
// normalized unsigned value is divided by its maximum, so byte 51 gives 51 / 255 = 0.2. Signed
// ones are divided by 127 or 32767 and clamped, as the lowest value would otherwise fall below -1:
// byte -128 gives -1.008 and reads as -1. 32-bit integers ignore `normalized`, and above 2^24 they
// may be rounded to a nearby float.
float ReadComponent(const unsigned char* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<std::int8_t>(*p);
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_INT: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
        default: return 0.0f;
    }
}

// The elements of an accessor, checked against its buffer: where it starts, how far apart its
// elements are, and how many there are. Throws GltfImportError for any index or range outside
// the file's data. A sparse accessor is made dense once, into `owned`.
struct AccessorView {
    // Points into `owned` when that is set and otherwise into the model's buffer, so a view must
    // not outlive the model it came from.
    const unsigned char* data = nullptr;  // none: every element is zero
    // Bytes from one element to the next; more than the element size when attributes are
    // interleaved. It stays 0 while `data` is null.
    std::size_t stride = 0;
    std::size_t count = 0;
    int components = 0;
    int componentType = 0;
    bool normalized = false;
    // Shared rather than held by value, so a copied view keeps the dense bytes alive and its
    // `data` still points at them.
    std::shared_ptr<std::vector<unsigned char>> owned;
};

// The bytes of `count` elements of `elementSize` at `byteOffset` in buffer view `viewIndex`, `stride`
// apart (0: packed), checked against the view and its buffer.
const unsigned char* ViewBytes(const tinygltf::Model& model, int viewIndex, std::size_t byteOffset, std::size_t count,
                               std::size_t elementSize, std::size_t& stride, const std::string& what) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(model.bufferViews.size()))
        throw GltfImportError(fmt::format("{} names buffer view {}, which the file does not have", what, viewIndex));
    const auto& bufferView = model.bufferViews[viewIndex];
    if (bufferView.buffer < 0 || bufferView.buffer >= static_cast<int>(model.buffers.size()))
        throw GltfImportError(
            fmt::format("buffer view {} names buffer {}, which the file does not have", viewIndex, bufferView.buffer));
    const auto& buffer = model.buffers[bufferView.buffer].data;
    // `stride` is both input and output: 0 asks for the view's own byteStride, or for packed
    // elements when that is 0 too, and the caller gets back the one used. Densify passes nonzero
    // strides, so the view's is not consulted for sparse data.
    if (stride == 0) stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
    // All sizes are checked without overflow: each term is below the buffer's size before the next
    // one is added.
    const std::size_t size = buffer.size();
    const std::size_t viewStart = bufferView.byteOffset;
    if (viewStart > size || bufferView.byteLength > size - viewStart)
        throw GltfImportError(fmt::format("buffer view {} reaches beyond its buffer", viewIndex));
    if (count > 0) {
        // The division comes first so that the product in the next condition cannot overflow. With
        // 36 bytes, a stride of 12 and 12-byte elements, 3 elements pass both tests (2 <= 3, 2 *
        // 12 + 12 = 36), while 4 pass the division (3 <= 3) but fail the sum (48 > 36). The last
        // element needs just its own size, not a full stride, so interleaved data may end right
        // after it.
        if (stride < elementSize || byteOffset > bufferView.byteLength ||
            (count - 1) > (bufferView.byteLength - byteOffset) / stride ||
            (count - 1) * stride + elementSize > bufferView.byteLength - byteOffset)
            throw GltfImportError(fmt::format("{} reaches beyond its buffer view", what));
    }
    // No bytes are copied: the pointer is good for as long as the model's buffer is unchanged. For
    // a count of 0 the offset was not checked, so nothing may be read through it then.
    return buffer.data() + viewStart + byteOffset;
}

// Declared here for ViewOf, which calls it once the plain data has been checked, because it copies
// that data through `view`.
void Densify(const tinygltf::Model& model, int accessorIndex, AccessorView& view, std::size_t elementSize);

// An accessor without a buffer view reads as zeros (and its sparse values): its count costs the
// file nothing, so it is held to what the file's data could describe, and never to less than
// kDatalessFloor bytes, before anything is allocated for it.
constexpr std::size_t kDatalessFloor = std::size_t{1} << 20;

// The count is compared by division, so a huge one cannot overflow. For 12-byte elements and a
// small file the limit is 1048576 / 12 = 87381 elements; once the buffers total more than the
// floor, that total takes its place. `elementSize` must not be 0, which ViewOf has ruled out.
void CheckDatalessCount(const tinygltf::Model& model, int accessorIndex, std::size_t count, std::size_t elementSize) {
    std::size_t limit = kDatalessFloor;
    std::size_t data = 0;
    for (const auto& buffer : model.buffers) data += buffer.data.size();
    limit = std::max(limit, data);
    if (count > limit / elementSize)
        throw GltfImportError(fmt::format(
            "accessor {} has {} elements but no buffer view: more than the file's {} bytes of data could describe",
            accessorIndex, count, data));
}

// Order matters: the type is checked before the element size is used, the range before a pointer
// is handed out, and sparse values are merged last because they overwrite the base elements. Any
// known component count is accepted here; callers that need a certain one go through CheckedView
// or test it themselves.
AccessorView ViewOf(const tinygltf::Model& model, int accessorIndex, const char* what) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        throw GltfImportError(fmt::format("{} names accessor {}, which the file does not have", what, accessorIndex));
    const auto& accessor = model.accessors[accessorIndex];
    AccessorView view;
    view.count = accessor.count;
    view.components = ComponentCount(accessor.type);
    view.componentType = accessor.componentType;
    view.normalized = accessor.normalized;
    const std::size_t componentSize = ComponentSize(accessor.componentType);
    if (view.components == 0 || componentSize == 0)
        throw GltfImportError(fmt::format("accessor {} has an unknown type", accessorIndex));
    const std::size_t elementSize = componentSize * view.components;
    if (accessor.bufferView >= 0)
        view.data = ViewBytes(model, accessor.bufferView, accessor.byteOffset, view.count, elementSize, view.stride,
                              fmt::format("accessor {}", accessorIndex));
    else if (view.count > 0) CheckDatalessCount(model, accessorIndex, view.count, elementSize);
    if (accessor.sparse.isSparse) Densify(model, accessorIndex, view, elementSize);
    return view;
}

// Copies the accessor's elements (zeros without a buffer view) and puts its sparse values at their
// indices.
void Densify(const tinygltf::Model& model, int accessorIndex, AccessorView& view, std::size_t elementSize) {
    const auto& sparse = model.accessors[accessorIndex].sparse;
    // Sparse entries replace elements, so there can be no more of them than elements. The sign is
    // tested first, as the cast would turn a negative count into a huge one.
    if (sparse.count < 0 || static_cast<std::size_t>(sparse.count) > view.count)
        throw GltfImportError(fmt::format("accessor {} has {} sparse values for {} elements", accessorIndex,
                                          sparse.count, view.count));
    const std::size_t indexSize = ComponentSize(sparse.indices.componentType);
    // Only unsigned types are let through, so the loop below can tell them apart by width alone:
    // 1, 2 or 4 bytes.
    if (indexSize == 0 || sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
        sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
        sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT ||
        sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_INT)
        throw GltfImportError(fmt::format("accessor {}: the sparse indices are not unsigned integers", accessorIndex));
    const std::size_t count = static_cast<std::size_t>(sparse.count);
    const std::string label = fmt::format("accessor {}'s sparse data", accessorIndex);
    std::size_t indexStride = indexSize, valueStride = elementSize;
    const unsigned char* indices = nullptr;
    const unsigned char* values = nullptr;
    // The two buffer views are looked up only when there is something to read. For a count of 0
    // both pointers stay null and the loop over the sparse values does not run.
    if (count > 0) {
        indices = ViewBytes(model, sparse.indices.bufferView, static_cast<std::size_t>(std::max(sparse.indices.byteOffset, 0)),
                            count, indexSize, indexStride, label);
        values = ViewBytes(model, sparse.values.bufferView, static_cast<std::size_t>(std::max(sparse.values.byteOffset, 0)),
                           count, elementSize, valueStride, label);
        // Sparse data is packed whatever the view says.
        indexStride = indexSize;
        valueStride = elementSize;
    }
    // The base elements are packed as they are copied, so a view with a stride of 20 and 12-byte
    // elements becomes one with a stride of 12. The bytes in the model stay as they were, since
    // other accessors may share them.
    auto dense = std::make_shared<std::vector<unsigned char>>(view.count * elementSize, 0);
    if (view.data)
        for (std::size_t i = 0; i < view.count; ++i)
            std::memcpy(dense->data() + i * elementSize, view.data + i * view.stride, elementSize);
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t index = 0;
        const unsigned char* p = indices + k * indexStride;
        if (indexSize == 1) index = *p;
        else if (indexSize == 2) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            index = v;
        } else std::memcpy(&index, p, 4);
        // Checked before the write: an index equal to the count would already land past the end of
        // `dense`. When an index occurs twice, the later value wins.
        if (index >= view.count)
            throw GltfImportError(fmt::format("accessor {}: sparse index {} is beyond its {} elements", accessorIndex,
                                              index, view.count));
        std::memcpy(dense->data() + index * elementSize, values + k * valueStride, elementSize);
    }
    // `owned` has to be set before `data` is taken from it, because `dense` is empty after the
    // move. From here on the view no longer refers to the model's buffer.
    view.owned = std::move(dense);
    view.data = view.owned->data();
    view.stride = elementSize;
}

// Element i, component c, as a float.
float At(const AccessorView& view, std::size_t i, int c) {
    // Absent data and components beyond the accessor's own both read as 0. There is no check on
    // `i`: it must be below `count`.
    if (!view.data || c >= view.components) return 0.0f;
    return ReadComponent(view.data + i * view.stride + c * ComponentSize(view.componentType), view.componentType,
                         view.normalized);
}

// Adds the one thing ViewOf leaves open, so that code reading a fixed number of components per
// element does not take a VEC2 for a VEC3.
AccessorView CheckedView(const tinygltf::Model& model, int accessor, int components, const char* what) {
    auto view = ViewOf(model, accessor, what);
    if (view.components != components)
        throw GltfImportError(fmt::format("{} (accessor {}) has {} components, {} were expected", what, accessor,
                                          view.components, components));
    return view;
}

// The accessor's elements converted by `Convert` (given N floats read with At), as a forward
// range: a vector built from it is allocated once and written once, with no zero-filling first.
template <typename T, int N, typename Convert>
class ElementIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    // Keeps a pointer to the view, not a copy, so the view must outlive the iterator. Equality
    // compares indices alone, which means that both ends of a range must come from the same view.
    ElementIterator(const AccessorView* view, std::size_t index) : view_(view), index_(index) {}
    // The value is built on each dereference and returned by value, hence `reference` is T itself.
    // Each component goes through At, so integers, normalized data and accessors without data all
    // arrive at `Convert` as floats.
    T operator*() const {
        float element[N];
        for (int c = 0; c < N; ++c) element[c] = At(*view_, index_, c);
        return Convert{}(element);
    }
    ElementIterator& operator++() {
        ++index_;
        return *this;
    }
    ElementIterator operator++(int) {
        auto before = *this;
        ++index_;
        return before;
    }
    bool operator==(const ElementIterator& other) const { return index_ == other.index_; }
    friend difference_type operator-(const ElementIterator& a, const ElementIterator& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }

private:
    const AccessorView* view_;
    std::size_t index_;
};

// ---- float and index data, a block at a time ----
//
// Float elements and indices are converted into a small buffer on the stack and appended from
// there: a mesh array is allocated once, never zero-filled, and written once. Tightly packed
// floats and 32-bit indices are converted four lanes at a time.

typedef std::uint32_t Lanes __attribute__((vector_size(16)));
typedef std::int32_t SignedLanes __attribute__((vector_size(16)));
typedef float FloatLanes __attribute__((vector_size(16)));
// Flipping this bit has two uses below: in a float lane it negates the value, and in an index lane
// it lets a signed comparison order unsigned numbers.
constexpr std::uint32_t kSignBit = 0x80000000u;

// memcpy stands in for a plain vector load, since `p` points into file data and may have any
// alignment. Sixteen bytes must be readable from it.
Lanes LoadLanes(const unsigned char* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
void StoreLanes(void* p, Lanes v) { std::memcpy(p, &v, sizeof(v)); }
// Reinterprets the bits without changing them, unlike a conversion: 0x3F800000 comes out as 1.0f.
FloatLanes AsFloats(Lanes v) {
    FloatLanes f;
    std::memcpy(&f, &v, sizeof(f));
    return f;
}
template <typename From>
Lanes AsLanes(From f) {
    Lanes v;
    std::memcpy(&v, &f, sizeof(v));
    return v;
}
SignedLanes AsSigned(Lanes v) {
    SignedLanes s;
    std::memcpy(&s, &v, sizeof(s));
    return s;
}

// Appends `count` elements to `into`, made by fill(block, first, n) into a block of at most
// kBlockBytes: 256 vertices, 384 uvs or 256 triangles (n stays a multiple of 3 for triangles).
constexpr std::size_t kBlockBytes = 3072;

// When room is short the capacity at least doubles the size, so repeated appends do not reallocate
// each time, and the single reserve keeps the inserts below from moving the array. 600 vertices
// are made in blocks of 256, 256 and 88. `fill` must write all `n` elements, as the block is
// reused from round to round and copied up to there whatever it holds.
template <typename T, typename Fill>
void AppendBlocks(std::vector<T>& into, std::size_t count, Fill&& fill) {
    constexpr std::size_t kBlock = kBlockBytes / sizeof(T);
    if (into.capacity() - into.size() < count) into.reserve(into.size() + std::max(into.size(), count));
    T block[kBlock];
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t n = std::min(kBlock, count - first);
        fill(block, first, n);
        into.insert(into.end(), block, block + n);
    }
}

// The box around a mesh's vertices, gathered as they are made, primitive by primitive, in the
// order RecalculateBounds would take them.
struct VertexBox {
    // Both stay at zero until a vertex has been seen; `started` tells that state from a box that
    // really is a point at the origin.
    Vector3 min{0.0f}, max{0.0f};
    bool started = false;

    // Starts from the first vertex and not from zero, or a mesh lying away from the origin would
    // get a box stretched to include it. A later call widens the box it finds, so calls can be
    // made primitive by primitive.
    void Add(const Vector3* vertices, std::size_t count) {
        if (count == 0) return;
        if (!started) {
            min = max = vertices[0];
            started = true;
        }
        Vector3 low = min, high = max;
        for (std::size_t i = 0; i < count; ++i) {
            low = glm::min(low, vertices[i]);
            high = glm::max(high, vertices[i]);
        }
        min = low;
        max = high;
    }
};

static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float), "vectors are packed floats");

// Writes the `n` float triples at `p`, `stride` bytes apart, to `out` in the engine's frame (x
// mirrored); when Measure, also takes them into `box`.
template <bool Measure>
void MirrorFloats(const unsigned char* p, std::size_t stride, Vector3* out, std::size_t n, VertexBox* box) {
    // An empty range has to leave here, because starting the box reads element 0.
    if (n == 0) return;
    auto mirrored = [p, stride](std::size_t i) {
        float e[3];
        std::memcpy(e, p + i * stride, sizeof(e));
        return Vector3(-e[0], e[1], e[2]);
    };
    // The first block sets the box to its first vertex; later blocks and primitives find `started`
    // set and widen what is there.
    if (Measure && !box->started) {
        box->min = box->max = mirrored(0);
        box->started = true;
    }
    Vector3 low = Measure ? box->min : Vector3(0.0f), high = Measure ? box->max : Vector3(0.0f);
    std::size_t i = 0;
    // The fast path needs packed triples, as it reads 48 bytes for four vertices. Any other stride
    // leaves `i` at 0, and the plain loop further down does all the work.
    if (stride == sizeof(Vector3)) {
        // Four vertices in three lanes: x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3.
        const Lanes sign0 = {kSignBit, 0, 0, kSignBit}, sign1 = {0, 0, kSignBit, 0}, sign2 = {0, kSignBit, 0, 0};
        // Each running minimum has the same axis layout as its data lane, x y z x, then y z x y,
        // then z x y z, so a lane-wise comparison sets x against x throughout. The lanes start
        // from the box so far.
        FloatLanes low0 = {low.x, low.y, low.z, low.x}, low1 = {low.y, low.z, low.x, low.y},
                   low2 = {low.z, low.x, low.y, low.z};
        FloatLanes high0 = {high.x, high.y, high.z, high.x}, high1 = {high.y, high.z, high.x, high.y},
                   high2 = {high.z, high.x, high.y, high.z};
        auto* to = reinterpret_cast<unsigned char*>(out);
        for (; i + 4 <= n; i += 4) {
            const unsigned char* from = p + i * sizeof(Vector3);
            // The XOR flips the sign of the x values and leaves the bits of y and z alone: x sits
            // in lanes 0 and 3 of the first load, lane 2 of the second and lane 1 of the third.
            const Lanes a = LoadLanes(from) ^ sign0, b = LoadLanes(from + 16) ^ sign1, c = LoadLanes(from + 32) ^ sign2;
            if constexpr (Measure) {
                // As glm::min and glm::max choose: the new value only when it is beyond.
                const FloatLanes fa = AsFloats(a), fb = AsFloats(b), fc = AsFloats(c);
                low0 = fa < low0 ? fa : low0;
                low1 = fb < low1 ? fb : low1;
                low2 = fc < low2 ? fc : low2;
                high0 = fa > high0 ? fa : high0;
                high1 = fb > high1 ? fb : high1;
                high2 = fc > high2 ? fc : high2;
            }
            StoreLanes(to + i * sizeof(Vector3), a);
            StoreLanes(to + i * sizeof(Vector3) + 16, b);
            StoreLanes(to + i * sizeof(Vector3) + 32, c);
        }
        if constexpr (Measure) {
            auto lower = [](float a, float b) { return b < a ? b : a; };
            auto higher = [](float a, float b) { return b > a ? b : a; };
            // Gathers each axis from the four lanes that held it, x from low0[0], low0[3], low1[2]
            // and low2[1], which brings twelve lanes down to three values. The maxima use the same
            // positions.
            low = {lower(lower(lower(low0[0], low0[3]), low1[2]), low2[1]),
                   lower(lower(lower(low0[1], low1[0]), low1[3]), low2[2]),
                   lower(lower(lower(low0[2], low1[1]), low2[0]), low2[3])};
            high = {higher(higher(higher(high0[0], high0[3]), high1[2]), high2[1]),
                    higher(higher(higher(high0[1], high1[0]), high1[3]), high2[2]),
                    higher(higher(higher(high0[2], high1[1]), high2[0]), high2[3])};
        }
    }
    // Takes the one to three vertices left over after the groups of four, or all of them when the
    // data is interleaved.
    for (; i < n; ++i) {
        const Vector3 v = mirrored(i);
        out[i] = v;
        if constexpr (Measure) {
            low = glm::min(low, v);
            high = glm::max(high, v);
        }
    }
    if constexpr (Measure) {
        box->min = low;
        box->max = high;
    }
}

// Writes the `n` float pairs at `p`, `stride` bytes apart, to `out` with v running upwards.
void FlipFloats(const unsigned char* p, std::size_t stride, Vector2* out, std::size_t n) {
    std::size_t i = 0;
    if (stride == sizeof(Vector2)) {
        // Two uvs in a lane: u0 v0 u1 v1.
        const Lanes us = {~0u, 0, ~0u, 0};
        const FloatLanes ones = {1.0f, 1.0f, 1.0f, 1.0f};
        auto* to = reinterpret_cast<unsigned char*>(out);
        for (; i + 2 <= n; i += 2) {
            const Lanes uv = LoadLanes(p + i * sizeof(Vector2));
            // 1 - x is computed for all four lanes; the masks then keep u from the input and take
            // v from the result, so (0.5, 0.25) becomes (0.5, 0.75).
            StoreLanes(to + i * sizeof(Vector2), (uv & us) | (AsLanes(ones - AsFloats(uv)) & ~us));
        }
    }
    // Handles an odd last pair, and every pair when the stride is not 8 bytes.
    for (; i < n; ++i) {
        float e[2];
        std::memcpy(e, p + i * stride, sizeof(e));
        out[i] = {e[0], 1.0f - e[1]};
    }
}

// Positions, normals and deltas in the engine's frame.
struct Mirrored {
    // Converts elements that come through At, while Floats below takes raw float data a block at a
    // time. Both must give the same result, since AppendElements picks between them by the kind of
    // data.
    Vector3 operator()(const float* v) const { return {-v[0], v[1], v[2]}; }
    static void Floats(const unsigned char* p, std::size_t stride, Vector3* out, std::size_t n) {
        MirrorFloats<false>(p, stride, out, n, nullptr);
    }
};
// Texture coordinates with v running upwards.
struct FlippedV {
    // An accessor without data gives v = 1 here, because its zeros are flipped like any other
    // coordinate.
    Vector2 operator()(const float* v) const { return {v[0], 1.0f - v[1]}; }
    static void Floats(const unsigned char* p, std::size_t stride, Vector2* out, std::size_t n) {
        FlipFloats(p, stride, out, n);
    }
};

// Appends the accessor's elements to `into`, allocating at most once.
template <typename T, int N, typename Convert>
void AppendElements(std::vector<T>& into, const AccessorView& view) {
    // Raw floats can be converted straight from the file's bytes. Integer data needs
    // ReadComponent's conversion, and a view without data has no bytes to point at, so both go
    // through the iterator.
    if (view.data && view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        AppendBlocks(into, view.count, [&view](T* block, std::size_t first, std::size_t n) {
            Convert::Floats(view.data + first * view.stride, view.stride, block, n);
        });
    } else {
        using It = ElementIterator<T, N, Convert>;
        into.insert(into.end(), It(&view, 0), It(&view, view.count));
    }
}

// Appends the positions of `view` in the engine's frame to `into` and adds them to `box`: floats
// are mirrored and measured in one pass.
void AppendPositions(std::vector<Vector3>& into, const AccessorView& view, VertexBox& box) {
    // Elements that are not floats are measured afterwards, from their converted values, so the
    // box holds the mirrored x on either path. `start` is an index and not a pointer, because the
    // append may move the array.
    if (!view.data || view.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        const std::size_t start = into.size();
        AppendElements<Vector3, 3, Mirrored>(into, view);
        box.Add(into.data() + start, view.count);
        return;
    }
    AppendBlocks(into, view.count, [&](Vector3* block, std::size_t first, std::size_t n) {
        MirrorFloats<true>(view.data + first * view.stride, view.stride, block, n, &box);
    });
}

// Gives count * components values, element after element, which is the layout KeyValue indexes
// into. Packed floats are copied in one go, other data goes through At, and an accessor without
// data leaves the zeros the vector was made with.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessor, int components, const char* what) {
    const auto view = CheckedView(model, accessor, components, what);
    std::vector<float> values(view.count * components);
    if (!view.data || values.empty()) return values;
    if (view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && view.stride == sizeof(float) * components) {
        std::memcpy(values.data(), view.data, values.size() * sizeof(float));
        return values;
    }
    for (std::size_t i = 0; i < view.count; ++i)
        for (int c = 0; c < components; ++c) values[i * components + c] = At(view, i, c);
    return values;
}

// Calls visit(index) for each index of an index accessor, in order.
template <typename Visit>
void ForEachIndex(const AccessorView& view, Visit&& visit) {
    // Without data each index reads as zero, and `visit` still runs `count` times, so ReadIndices
    // fills its whole array.
    if (!view.data) {
        for (std::size_t i = 0; i < view.count; ++i) visit(std::uint32_t{0});
        return;
    }
    const unsigned char* p = view.data;
    // The width alone decides how to read: IndexView has turned floats away and ViewOf unknown
    // types, which leaves four bytes for the default case.
    switch (ComponentSize(view.componentType)) {
        case 1:
            for (std::size_t i = 0; i < view.count; ++i, p += view.stride) visit(std::uint32_t{*p});
            break;
        case 2:
            for (std::size_t i = 0; i < view.count; ++i, p += view.stride) {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                visit(std::uint32_t{v});
            }
            break;
        default:
            for (std::size_t i = 0; i < view.count; ++i, p += view.stride) {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                visit(v);
            }
            break;
    }
}

// Shared by the one-pass route for triangle lists and by ReadIndices. It checks the shape of the
// data; whether each index has a vertex is checked where the vertex count is known.
AccessorView IndexView(const tinygltf::Model& model, int accessor) {
    auto view = ViewOf(model, accessor, "a primitive's indices");
    if (view.components != 1 || view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw GltfImportError(fmt::format("the indices (accessor {}) are not unsigned integers", accessor));
    return view;
}

// The write pointer advances once per visit, and ForEachIndex makes exactly `count` visits, so it
// stops at the end of `out`.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessor) {
    const auto view = IndexView(model, accessor);
    std::vector<std::uint32_t> out(view.count);
    std::uint32_t* at = out.data();
    ForEachIndex(view, [&at](std::uint32_t index) { *at++ = index; });
    return out;
}

// ---- textures ----

std::shared_ptr<render::Texture2D> MakeTexture(const tinygltf::Model& model, const tinygltf::Texture& texture,
                                               bool mipmaps) {
    // Null means that there is no usable image. Parsed logs it and keeps the empty slot, so
    // texture numbers still match the file's.
    if (texture.source < 0 || texture.source >= static_cast<int>(model.images.size())) return nullptr;
    const auto& image = model.images[texture.source];
    // These bounds also limit the sizes computed next: with at most 4 components of 2 bytes, a
    // pixel takes no more than 8 bytes.
    if (image.width <= 0 || image.height <= 0 || image.width > render::Texture2D::kMaxSize ||
        image.height > render::Texture2D::kMaxSize || image.component < 1 || image.component > 4 ||
        (image.bits != 8 && image.bits != 16))
        return nullptr;
    const std::size_t pixelBytes = static_cast<std::size_t>(image.component) * (image.bits / 8);
    const std::size_t width = image.width, height = image.height;
    // Pixel data shorter than the declared size would make the row copies read past its end.
    if (image.image.size() < width * height * pixelBytes) return nullptr;
    std::vector<Color32> pixels(width * height);
    static_assert(sizeof(Color32) == 4, "Color32 is four bytes, r g b a");
    for (std::size_t y = 0; y < height; ++y) {
        // glTF images run top-down, the engine's textures bottom-up.
        const unsigned char* row = image.image.data() + (height - 1 - y) * width * pixelBytes;
        Color32* out = pixels.data() + y * width;
        // These pixels already have Color32's layout, so the row is copied whole. Three-component
        // rows get an opaque alpha, and the loop at the end takes what remains: 16-bit data and
        // images of one or two components.
        if (image.bits == 8 && image.component == 4) {
            std::memcpy(out, row, width * 4);
            continue;
        }
        if (image.bits == 8 && image.component == 3) {
            for (std::size_t x = 0; x < width; ++x) out[x] = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            std::array<std::uint8_t, 4> c{0, 0, 0, 255};
            // A 16-bit component is cut to its high byte, the second one in little-endian order,
            // so 0x80FF becomes 0x80. Components the image lacks keep their start values, 0 for
            // colour and 255 for alpha.
            for (int k = 0; k < image.component; ++k)
                c[k] = row[x * pixelBytes + k * (image.bits / 8) + (image.bits == 16 ? 1 : 0)];
            // One or two components mean grey, with the second as alpha: (90, 40) becomes (90, 90,
            // 90, 40).
            if (image.component <= 2) c = {c[0], c[0], c[0], image.component == 2 ? c[1] : std::uint8_t{255}};
            pixels[y * width + x] = {c[0], c[1], c[2], c[3]};
        }
    }
    auto result = std::make_shared<render::Texture2D>(image.width, image.height, render::TextureFormat::RGBA32, mipmaps);
    result->SetName(!texture.name.empty() ? texture.name : !image.name.empty() ? image.name : image.uri);
    result->SetPixels32(pixels);
    // Set before the sampler is looked at, so that a nearest magnification filter can replace it
    // with Point.
    result->SetFilterMode(mipmaps ? render::FilterMode::Trilinear : render::FilterMode::Bilinear);
    if (texture.sampler >= 0 && texture.sampler < static_cast<int>(model.samplers.size())) {
        const auto& sampler = model.samplers[texture.sampler];
        // Values other than clamp and mirror count as repeat. A texture without a sampler keeps
        // the wrap mode it was created with.
        switch (sampler.wrapS) {
            case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: result->SetWrapMode(render::TextureWrapMode::Clamp); break;
            case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: result->SetWrapMode(render::TextureWrapMode::Mirror); break;
            default: result->SetWrapMode(render::TextureWrapMode::Repeat); break;
        }
        if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) result->SetFilterMode(render::FilterMode::Point);
    }
    result->Apply(mipmaps);
    return result;
}

// ---- meshes ----

// Appends the primitive's triangles, as engine triangles (reversed winding), or nothing for point
// and line primitives.
std::vector<int> Triangles(const std::vector<std::uint32_t>& indices, int mode, std::size_t base) {
    std::vector<int> out;
    // b and c change places because mirroring x turns each triangle inside out. `base` moves the
    // primitive's own indices to its place in the joined vertex array.
    auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out.push_back(static_cast<int>(base + a));
        out.push_back(static_cast<int>(base + c));
        out.push_back(static_cast<int>(base + b));
    };
    switch (mode) {
        case TINYGLTF_MODE_TRIANGLES:
            out.reserve(indices.size());
            // Adding 2 to `i` avoids subtracting from an unsigned size, which would wrap for fewer
            // than two indices, and an incomplete last triangle is dropped.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) add(indices[i], indices[i + 1], indices[i + 2]);
            break;
        case TINYGLTF_MODE_TRIANGLE_STRIP:
            for (std::size_t i = 0; i + 2 < indices.size(); ++i) {
                // In a strip each odd triangle is wound the other way, so its first two corners
                // are exchanged before `add` reverses it like the others. Indices 0 1 2 3 give 0 2
                // 1 and then 2 3 1.
                if (i % 2 == 0) add(indices[i], indices[i + 1], indices[i + 2]);
                else add(indices[i + 1], indices[i], indices[i + 2]);
            }
            break;
        case TINYGLTF_MODE_TRIANGLE_FAN:
            // All triangles share the first index: 0 1 2 3 gives 0 2 1 and 0 3 2.
            for (std::size_t i = 1; i + 1 < indices.size(); ++i) add(indices[0], indices[i], indices[i + 1]);
            break;
        default: break;
    }
    return out;
}

// Writes the `n` indices (a multiple of 3) at `p`, `stride` bytes apart, to `out` as engine
// triangles offset by `base` (a b c becomes a c b), and raises `largest` to the largest index read.
// Offsets wrap as unsigned sums do: an index too large for the mesh fails on `largest` anyway.
template <typename Index>
void TriangleIndices(const unsigned char* p, std::size_t stride, int* out, std::size_t n, int base,
                     std::uint32_t& largest) {
    // Signed overflow would be undefined, hence the unsigned copy of `base`; the sums are turned
    // back into int when they are stored.
    const std::uint32_t offset = static_cast<std::uint32_t>(base);
    std::uint32_t high = largest;
    std::size_t i = 0;
    if constexpr (sizeof(Index) == 4) {
        if (stride == 4) {
            // Four triangles in three lanes: a0 b0 c0 a1 | b1 c1 a2 b2 | c2 a3 b3 c3, written as
            // a0 c0 b0 a1 | c1 b1 a2 c2 | b2 a3 c3 b3.
            // The largest index is kept in three independent lanes, with the sign bit flipped so
            // that a signed comparison (the one every vector unit has) orders them as unsigned.
            const Lanes offsets = {offset, offset, offset, offset};
            const Lanes flip = {kSignBit, kSignBit, kSignBit, kSignBit};
            // All three maxima start from the largest index of earlier blocks, so the result
            // carries over from one block to the next. The flip maps 0 to the lowest signed value
            // and 0xFFFFFFFF to the highest.
            SignedLanes topA = AsSigned(Lanes{high, high, high, high} ^ flip), topB = topA, topC = topA;
            // Twelve is the smallest number of indices that fills both whole lanes and whole
            // triangles, so `i` stays a multiple of 3 for the scalar loop.
            for (; i + 12 <= n; i += 12) {
                const unsigned char* from = p + i * 4;
                const Lanes a = LoadLanes(from), b = LoadLanes(from + 16), c = LoadLanes(from + 32);
                const SignedLanes orderedA = AsSigned(a ^ flip), orderedB = AsSigned(b ^ flip), orderedC = AsSigned(c ^ flip);
                topA = orderedA > topA ? orderedA : topA;
                topB = orderedB > topB ? orderedB : topB;
                topC = orderedC > topC ? orderedC : topC;
                // Each shuffle takes two lanes of its first vector and two of its second, which
                // every vector unit does in one step.
                const Lanes b2c0 = __builtin_shufflevector(b, c, 2, 2, 4, 4);
                // The name gives the lanes picked: lane 3 of `b`, which holds b2, and lane 1 of
                // `c`, which holds a3. Taking 0, 2, 7, 6 from it and `c` then yields b2 a3 c3 b3.
                const Lanes b3c1 = __builtin_shufflevector(b, c, 3, 3, 5, 5);
                // Shuffle positions 4 to 7 refer to the second operand, here `a` again, so 0 2 5 7
                // picks a0, c0, b0 and a1.
                StoreLanes(out + i, __builtin_shufflevector(a, a, 0, 2, 5, 7) + offsets);
                StoreLanes(out + i + 4, __builtin_shufflevector(b, b2c0, 1, 0, 4, 6) + offsets);
                StoreLanes(out + i + 8, __builtin_shufflevector(b3c1, c, 0, 2, 7, 6) + offsets);
            }
            topA = topB > topA ? topB : topA;
            topA = topC > topA ? topC : topA;
            // Flips the sign bit back, so that the four lanes can be compared as the unsigned
            // indices they are.
            const Lanes top = AsLanes(topA) ^ flip;
            high = std::max(std::max(top[0], top[1]), std::max(top[2], top[3]));
        }
    }
    auto triangles = [&](std::size_t step) {
        auto read = [p, step](std::size_t k) {
            Index index;
            std::memcpy(&index, p + k * step, sizeof(Index));
            return static_cast<std::uint32_t>(index);
        };
        // Goes on from where the vector loop stopped, or from 0 when that did not run. Each round
        // reads three indices, which is why `n` must be a multiple of 3.
        for (; i < n; i += 3) {
            const std::uint32_t a = read(i), b = read(i + 1), c = read(i + 2);
            high = std::max(high, std::max(a, std::max(b, c)));
            out[i] = static_cast<int>(offset + a);
            out[i + 1] = static_cast<int>(offset + c);
            out[i + 2] = static_cast<int>(offset + b);
        }
    };
    // Packed indices with the step known to the compiler.
    if (stride == sizeof(Index)) triangles(sizeof(Index));
    else triangles(stride);
    largest = high;
}

// The triangle list of index accessor `view` over `vertexCount` vertices, offset by `base` and in
// the engine's winding (a b c becomes a c b), appended in one pass. Every index is checked,
// trailing ones that make no triangle too; `fail` is called (and must throw) for one out of range.
// Returns the largest vertex index appended (base - 1 for none), for the mesh to check only that.
template <typename Fail>
int AppendTriangleList(std::vector<int>& into, const AccessorView& view, std::size_t vertexCount, int base, Fail&& fail) {
    // Rounds down to whole triangles: of 8 indices 6 are kept, and the last 2 are only checked.
    const std::size_t kept = view.count / 3 * 3;
    const std::size_t start = into.size();
    // Without data all indices are 0, so each triangle collapses onto vertex `base`. That vertex
    // has to exist, hence the failure when the primitive has none.
    if (!view.data) {
        if (view.count > 0 && vertexCount == 0) fail(0u);
        into.resize(start + kept, base);
        return kept > 0 ? base : base - 1;
    }
    std::uint32_t largest = 0;
    // Takes the index type as a template argument, so the width is settled once, outside the
    // loops.
    auto append = [&]<typename Index>() {
        AppendBlocks(into, kept, [&](int* block, std::size_t first, std::size_t n) {
            TriangleIndices<Index>(view.data + first * view.stride, view.stride, block, n, base, largest);
        });
        for (std::size_t i = kept; i < view.count; ++i) {
            Index index;
            std::memcpy(&index, view.data + i * view.stride, sizeof(Index));
            largest = std::max(largest, static_cast<std::uint32_t>(index));
        }
    };
    switch (ComponentSize(view.componentType)) {
        case 1: append.template operator()<std::uint8_t>(); break;
        case 2: append.template operator()<std::uint16_t>(); break;
        default: append.template operator()<std::uint32_t>(); break;
    }
    // Indices are checked through their maximum after they were appended, and all of them are
    // taken out again before `fail` throws, which leaves `into` with its old contents. The sum
    // returned below cannot overflow: MakeMesh keeps base + vertexCount within int, and `largest`
    // is less than vertexCount.
    if (view.count > 0 && largest >= vertexCount) {
        into.resize(start);
        fail(largest);
    }
    // `largest` covers the trailing indices too, so the result is an upper bound for those
    // appended, and still a vertex of the mesh.
    return kept > 0 ? base + static_cast<int>(largest) : base - 1;
}

// -1 stands for an attribute the primitive lacks. Callers treat that as absent data, whereas an
// accessor number beyond the file's list makes ViewOf throw.
int AttributeOf(const tinygltf::Primitive& primitive, const char* name) {
    auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

std::string TargetName(const tinygltf::Mesh& mesh, std::size_t target) {
    // Target names are a convention kept in the mesh's extras, so nothing about them is assumed:
    // without a list, with one that is too short or with an entry that is not a string, the name
    // is made from the number, such as "Morph 0".
    const auto& names = mesh.extras.Get("targetNames");
    if (names.IsArray() && target < names.ArrayLen() && names.Get(static_cast<int>(target)).IsString())
        return names.Get(static_cast<int>(target)).Get<std::string>();
    return fmt::format("Morph {}", target);
}

// One engine mesh per glTF mesh, one sub-mesh per primitive. Throws GltfImportError for data that
// cannot be read.
std::shared_ptr<render::Mesh> MakeMesh(const tinygltf::Model& model, const tinygltf::Mesh& gltfMesh) {
    // All primitives share these arrays, each one's vertices following the last one's. After every
    // primitive kept, an optional array is either empty or as long as `vertices`; that rule keeps
    // attribute i with vertex i.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<int>> subMeshes;
    // Per sub-mesh, the largest vertex index where it was found while reading the indices.
    std::vector<std::optional<int>> highest;
    VertexBox box;
    bool hasNormals = false, hasUv = false, hasColors = false;
    std::size_t targetCount = 0;
    // Primitives may carry different numbers of morph targets. The mesh gets the largest number,
    // and primitives with fewer are padded with zero deltas.
    for (const auto& primitive : gltfMesh.primitives) targetCount = std::max(targetCount, primitive.targets.size());
    std::vector<std::vector<Vector3>> targetPositions(targetCount), targetNormals(targetCount);
    std::vector<bool> targetHasNormals(targetCount, false);

    // Mode -1 means that none was set; it is read as a triangle list further down.
    auto kept = [](const tinygltf::Primitive& primitive) {
        return primitive.mode == TINYGLTF_MODE_TRIANGLES || primitive.mode == TINYGLTF_MODE_TRIANGLE_STRIP ||
               primitive.mode == TINYGLTF_MODE_TRIANGLE_FAN || primitive.mode == -1;
    };
    // The vertices of all the primitives kept, so that each vertex array is allocated once. Counts
    // are taken only from checked accessors; a fault is left for the pass below to report in order.
    std::size_t total = 0;
    try {
        for (const auto& primitive : gltfMesh.primitives) {
            const int accessor = AttributeOf(primitive, "POSITION");
            if (accessor < 0 || !kept(primitive)) continue;
            // A sparse accessor would be copied dense here and again in the real pass, just to
            // learn its count, so it is left out of the estimate and the arrays grow as needed.
            if (accessor < static_cast<int>(model.accessors.size()) && model.accessors[accessor].sparse.isSparse) continue;
            total += ViewOf(model, accessor, "POSITION").count;
        }
    } catch (const GltfImportError&) {
    }
    // More than a mesh can hold fails below; nothing is reserved for it.
    if (total > static_cast<std::size_t>(std::numeric_limits<int>::max())) total = 0;

    for (const auto& primitive : gltfMesh.primitives) {
        const int positionAccessor = AttributeOf(primitive, "POSITION");
        if (positionAccessor < 0) {
            Log::Warning("glTF mesh '{}': a primitive without positions is left out", gltfMesh.name);
            continue;
        }
        if (!kept(primitive)) {
            Log::Warning("glTF mesh '{}': point and line primitives are left out", gltfMesh.name);
            continue;
        }
        // Start of this primitive's vertices in the joined arrays. With primitives of 4 and 3
        // vertices the second has base 4, and its index 2 becomes vertex 6.
        const std::size_t base = vertices.size();
        const auto positions = CheckedView(model, positionAccessor, 3, "POSITION");
        const std::size_t count = positions.count;
        // Engine indices are ints, so the vertex count must fit in one; the casts of `base`
        // further on depend on this.
        if (base + count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw GltfImportError(fmt::format("glTF mesh '{}' has too many vertices", gltfMesh.name));
        // The estimate can fall short, so the reservation is at least what this primitive needs.
        if (base == 0) vertices.reserve(std::max(total, count));
        AppendPositions(vertices, positions, box);

        // Reads one optional attribute straight into its mesh array, which is filled with
        // `fallback` for the vertices of primitives that lack it.
        auto readAttribute = [&]<typename T, int N, typename Convert>(std::vector<T>& into, bool& has, const T& fallback,
                                                                      const char* name) {
            const int accessor = AttributeOf(primitive, name);
            if (accessor < 0) {
                // Nothing is added while no primitive has had this attribute; once one has, the
                // array must keep pace with the vertices.
                if (has) into.resize(base + count, fallback);
                return;
            }
            const auto view = CheckedView(model, accessor, N, name);
            // A shorter or longer attribute would shift the values of the primitives that follow.
            if (view.count != count)
                throw GltfImportError(fmt::format("glTF mesh '{}': {} has {} values for {} vertices", gltfMesh.name,
                                                  name, view.count, count));
            // The first primitive with the attribute fills in for those before it: if 4 vertices
            // came without normals and 3 come with them, the array gets 4 fallbacks and then 3
            // values. The reserve precedes the assign so that one allocation can serve both.
            if (!has) {
                into.reserve(std::max(total, base + count));
                into.assign(base, fallback);
                has = true;
            }
            AppendElements<T, N, Convert>(into, view);
        };
        readAttribute.template operator()<Vector3, 3, Mirrored>(normals, hasNormals, Vector3(0.0f), "NORMAL");
        readAttribute.template operator()<Vector2, 2, FlippedV>(uv, hasUv, Vector2(0.0f), "TEXCOORD_0");
        if (const int a = AttributeOf(primitive, "COLOR_0"); a >= 0) {
            // Colours do not go through readAttribute, because they may have 3 or 4 components and
            // are gamma-converted after reading.
            auto view = ViewOf(model, a, "COLOR_0");
            if (view.components != 3 && view.components != 4)
                throw GltfImportError(fmt::format("glTF mesh '{}': COLOR_0 is neither RGB nor RGBA", gltfMesh.name));
            if (view.count != count)
                throw GltfImportError(fmt::format("glTF mesh '{}': COLOR_0 has {} values for {} vertices", gltfMesh.name,
                                                  view.count, count));
            // Integer colours are always normalised.
            view.normalized = view.normalized || view.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT;
            if (!hasColors) {
                colors.reserve(std::max(total, base + count));
                colors.assign(base, Color::White());
                hasColors = true;
            }
            colors.resize(base + count);
            // glTF vertex colours are linear, so they are converted before they are stored. RGB
            // colours get an alpha of 1.
            for (std::size_t i = 0; i < count; ++i)
                colors[base + i] = render::LinearToGamma(
                    Color(At(view, i, 0), At(view, i, 1), At(view, i, 2), view.components == 4 ? At(view, i, 3) : 1.0f));
        } else if (hasColors) {
            colors.resize(base + count, Color::White());
        }

        // Morph targets read straight into their blend-shape arrays; a target of no elements
        // counts as none, and zeros stand in for primitives without one.
        for (std::size_t t = 0; t < targetCount; ++t) {
            // Default views have a count of 0, which stands for an absent target in the check
            // below and in appendDeltas.
            AccessorView deltas, deltaNormals;
            if (t < primitive.targets.size()) {
                const auto& target = primitive.targets[t];
                if (auto p = target.find("POSITION"); p != target.end())
                    deltas = CheckedView(model, p->second, 3, "a morph target");
                if (auto n = target.find("NORMAL"); n != target.end())
                    deltaNormals = CheckedView(model, n->second, 3, "a morph target");
            }
            if ((deltas.count != 0 && deltas.count != count) || (deltaNormals.count != 0 && deltaNormals.count != count))
                throw GltfImportError(fmt::format("glTF mesh '{}': a morph target does not match its vertices", gltfMesh.name));
            auto appendDeltas = [&](std::vector<Vector3>& into, const AccessorView& view) {
                if (into.empty()) into.reserve(std::max(total, base + count));
                // Zero deltas leave vertices where they are, so primitives without this target
                // stay still while others move. Deltas are mirrored just as positions are, because
                // flipping x is linear.
                if (view.count != 0) AppendElements<Vector3, 3, Mirrored>(into, view);
                else into.resize(base + count, Vector3(0.0f));
            };
            appendDeltas(targetPositions[t], deltas);
            // Normal deltas are kept only if some primitive has them. The first to bring them sets
            // zeros for the vertices before it, as readAttribute does; if none does, the blend
            // shape gets an empty array.
            if (deltaNormals.count != 0 && !targetHasNormals[t]) {
                targetNormals[t].reserve(std::max(total, base + count));
                targetNormals[t].assign(base, Vector3(0.0f));
                targetHasNormals[t] = true;
            }
            if (targetHasNormals[t]) appendDeltas(targetNormals[t], deltaNormals);
        }

        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        auto outOfRange = [&](std::uint32_t index) {
            return GltfImportError(
                fmt::format("glTF mesh '{}': index {} is beyond its {} vertices", gltfMesh.name, index, count));
        };
        if (mode == TINYGLTF_MODE_TRIANGLES && primitive.indices >= 0) {
            // The common case in one pass: indices checked, offset and turned to the engine's winding.
            const auto view = IndexView(model, primitive.indices);
            std::vector<int> triangles;
            // Each sub-mesh has a triangle vector of its own, but its indices count in the joined
            // vertex array. `highest` and `subMeshes` are always pushed in pairs, as both are read
            // with the same index at the end.
            highest.push_back(AppendTriangleList(triangles, view, count, static_cast<int>(base),
                                                 [&](std::uint32_t index) { throw outOfRange(index); }));
            subMeshes.push_back(std::move(triangles));
            continue;
        }
        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0) {
            indices = ReadIndices(model, primitive.indices);
            // Checked against this primitive's own vertices before `base` is added; afterwards an
            // index that is too large could still hit a vertex of another primitive.
            for (auto index : indices)
                if (index >= count) throw outOfRange(index);
        } else {
            // Without indices the vertices are used in order, so vertex i gets index i and the
            // same triangle code serves both cases.
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        subMeshes.push_back(Triangles(indices, mode, base));
        // Left empty: no maximum was gathered on this path, so SetTriangles is called without one.
        highest.emplace_back();
    }

    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetName(gltfMesh.name);
    // A mesh without drawable primitives comes back with just its name and not as null, so mesh
    // numbers still match the file's and Instantiate can use the entry.
    if (subMeshes.empty()) return mesh;
    Bounds bounds;
    bounds.SetMinMax(box.min, box.max);
    // The bounds were gathered while the vertices were appended, which saves another pass over
    // them. The arrays are moved into the mesh and must not be read after this.
    mesh->SetVertices(std::move(vertices), bounds);
    if (hasNormals) mesh->SetNormals(std::move(normals));
    if (hasUv) mesh->SetUV(std::move(uv));
    if (hasColors) mesh->SetColors(std::move(colors));
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        // Sub-meshes keep the order of the primitives, which is also the order in which
        // Instantiate lists the materials.
        if (highest[s]) mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s), *highest[s]);
        else mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
    }
    for (std::size_t t = 0; t < targetCount; ++t) {
        // Blend-shape weights run 0 to 100; a glTF target is fully applied at weight 1.
        mesh->AddBlendShapeFrame(TargetName(gltfMesh, t),
                                 {100.0f, std::move(targetPositions[t]), std::move(targetNormals[t]), {}});
    }
    return mesh;
}

// ---- nodes ----

struct LocalPose {
    // The defaults form the identity pose, with the rotation's w first; a node that gives no
    // transform keeps them.
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};

// Reads either a matrix or separate translation, rotation and scale in the file's frame and
// mirrors the result at the end. The scale needs no change, as mirroring x leaves the lengths
// along the axes alone.
LocalPose PoseOf(const tinygltf::Node& node) {
    LocalPose pose;
    if (node.matrix.size() == 16) {
        glm::mat4 m(1.0f);
        // The 16 numbers run column by column, as in glm, so elements 12 to 14 end up in m[3] as
        // the translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(node.matrix[c * 4 + r]);
        pose.position = Vector3(m[3]);
        Vector3 columns[3] = {Vector3(m[0]), Vector3(m[1]), Vector3(m[2])};
        for (int i = 0; i < 3; ++i) pose.scale[i] = glm::length(columns[i]);
        // A negative determinant means that the matrix contains a reflection, which no rotation
        // can express, so it is put into the scale's x. Columns (-2, 0, 0), (0, 3, 0) and (0, 0,
        // 1) give the scale (-2, 3, 1), and dividing by it leaves the identity as the rotation.
        if (glm::dot(glm::cross(columns[0], columns[1]), columns[2]) < 0) pose.scale.x = -pose.scale.x;
        glm::mat3 rotation(1.0f);
        // A column of length 0 has no direction, so the identity's column stays in its place and a
        // division by zero is avoided.
        for (int i = 0; i < 3; ++i)
            if (pose.scale[i] != 0.0f) rotation[i] = columns[i] / pose.scale[i];
        pose.rotation = glm::normalize(glm::quat_cast(rotation));
    } else {
        if (node.translation.size() == 3)
            pose.position = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                             static_cast<float>(node.translation[2])};
        // The file stores x, y, z, w, while the constructor takes w first, hence index 3 in front.
        if (node.rotation.size() == 4)
            pose.rotation = glm::normalize(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
        if (node.scale.size() == 3)
            pose.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                          static_cast<float>(node.scale[2])};
    }
    // A NaN in any component makes the length, and with it w, NaN as well; such a rotation is
    // replaced by the identity.
    if (!std::isfinite(pose.rotation.w)) pose.rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    pose.position = Mirror(pose.position);
    pose.rotation = Mirror(pose.rotation);
    return pose;
}

// ---- animation ----

enum class Path { Translation, Rotation, Scale };

// One channel's keys, converted to the engine's frame.
struct Channel {
    // Indices and not object pointers: playback goes through Follow from whichever root it is
    // given, so the clip holds on to no scene object.
    std::vector<int> path;  // sibling indices from the clip's root object to the target
    Path target = Path::Translation;
    // Text other than STEP and CUBICSPLINE is played as linear.
    std::string interpolation;
    std::vector<float> times;
    // Still in the file's frame and order, x y z w for rotations; ApplyChannel mirrors after
    // sampling.
    std::vector<float> values;  // 3 or 4 per key; cubic splines keep in-tangent, value, out-tangent
};

// The index of the last key at or before `t` (0 before the first).
std::size_t KeyBefore(const std::vector<float>& times, float t) {
    // upper_bound finds the first key later than `t`, so the one before it is the answer. For
    // times 0, 1, 2 and t = 1 it finds index 2 and gives 1. When key times repeat, the last of
    // them is taken.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin() - 1);
}

// `part` matters for cubic splines only: 0 is the in-tangent, 1 the value, 2 the out-tangent. Key
// 2 of a cubic translation has its value at (2 * 3 + 1) * 3 = 21; in the other modes it is at 2 *
// 3 = 6. Components beyond `width` stay 0.
glm::vec4 KeyValue(const Channel& channel, std::size_t key, int width, int part) {
    const bool cubic = channel.interpolation == "CUBICSPLINE";
    const std::size_t at = cubic ? (key * 3 + part) * width : key * width;
    glm::vec4 v(0.0f);
    for (int c = 0; c < width; ++c) v[c] = channel.values[at + c];
    return v;
}

// Needs at least one key, or `last` would wrap around; MakeClip sees to that by skipping channels
// without times.
glm::vec4 SampleChannel(const Channel& channel, float t) {
    const int width = channel.target == Path::Rotation ? 4 : 3;
    const std::size_t key = KeyBefore(channel.times, t);
    const std::size_t last = channel.times.size() - 1;
    // Outside the key times the nearest key is held, and a single key is held throughout. STEP
    // ends here too, as it keeps each value up to the next key. What follows can therefore rely on
    // key + 1.
    if (key >= last || t <= channel.times[0] || channel.interpolation == "STEP") return KeyValue(channel, key, width, 1);
    const float t0 = channel.times[key], t1 = channel.times[key + 1];
    const float span = t1 - t0;
    // With keys at 1 and 3 and t = 1.5, u is 0.5 / 2 = 0.25.
    const float u = span > 0 ? std::clamp((t - t0) / span, 0.0f, 1.0f) : 0.0f;
    if (channel.interpolation == "CUBICSPLINE") {
        // A Hermite spline: its tangents are per second, so they are scaled by the distance
        // between the keys. The segment uses the out-tangent of its first key and the in-tangent
        // of its second. At u = 0.5 the result is 0.5 p0 + 0.125 m0 + 0.5 p1 - 0.125 m1.
        const glm::vec4 p0 = KeyValue(channel, key, width, 1), m0 = KeyValue(channel, key, width, 2) * span;
        const glm::vec4 p1 = KeyValue(channel, key + 1, width, 1), m1 = KeyValue(channel, key + 1, width, 0) * span;
        const float u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
    }
    const glm::vec4 a = KeyValue(channel, key, width, 1), b = KeyValue(channel, key + 1, width, 1);
    // Linear rotations use slerp, so they turn at an even speed. glm's quaternion takes w first
    // while the vector keeps x y z w, hence the reordering both ways. A cubic rotation left above
    // without unit length; ApplyChannel normalizes it.
    if (channel.target == Path::Rotation) {
        const glm::quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
        const glm::quat q = glm::slerp(qa, qb, u);
        return {q.x, q.y, q.z, q.w};
    }
    return a + (b - a) * u;
}

// Null when an index has no child, for instance after objects were removed, and the channel is
// then skipped. An empty path gives the root itself.
engine::Transform* Follow(engine::Transform& root, const std::vector<int>& path) {
    engine::Transform* at = &root;
    for (int index : path) {
        if (index >= at->ChildCount()) return nullptr;
        at = &at->GetChild(index);
    }
    return at;
}

void ApplyChannel(engine::Transform& target, const Channel& channel, float seconds, float weight) {
    // A weight of 1 or more sets the sampled value; a smaller one moves the target's current value
    // towards it, so the result depends on what was applied before. A position of 0 and a sampled
    // 4 at weight 0.25 give 1.
    const glm::vec4 v = SampleChannel(channel, seconds);
    switch (channel.target) {
        case Path::Translation: {
            const Vector3 value = Mirror(Vector3(v));
            target.SetLocalPosition(weight >= 1.0f ? value : glm::mix(target.LocalPosition(), value, weight));
            break;
        }
        case Path::Scale: {
            const Vector3 value(v);
            target.SetLocalScale(weight >= 1.0f ? value : glm::mix(target.LocalScale(), value, weight));
            break;
        }
        case Path::Rotation: {
            Quaternion value(v.w, v.x, v.y, v.z);
            // A zero quaternion has no direction to normalize, so the rotation stays as it is.
            if (glm::length(value) <= 0.0f) return;
            value = Mirror(glm::normalize(value));
            target.SetLocalRotation(weight >= 1.0f ? value : glm::slerp(target.LocalRotation(), value, weight));
            break;
        }
    }
}

std::shared_ptr<engine::AnimationClip> MakeClip(const tinygltf::Model& model, const tinygltf::Animation& animation,
                                                int animationIndex, const std::vector<std::vector<int>>& nodePaths,
                                                engine::WrapMode wrapMode) {
    // The keys are copied out of the model, and the sampler function set on the clip shares
    // ownership of them, so playback does not read the model.
    auto channels = std::make_shared<std::vector<Channel>>();
    float length = 0.0f;
    for (const auto& gltfChannel : animation.channels) {
        Channel channel;
        if (gltfChannel.target_path == "translation") channel.target = Path::Translation;
        else if (gltfChannel.target_path == "rotation") channel.target = Path::Rotation;
        else if (gltfChannel.target_path == "scale") channel.target = Path::Scale;
        else {
            Log::Warning("glTF animation '{}': '{}' channels are not played", animation.name, gltfChannel.target_path);
            continue;
        }
        const int node = gltfChannel.target_node;
        // An empty path means that the node was not made in the instantiated scene, so there is
        // nothing to move.
        if (node < 0 || node >= static_cast<int>(nodePaths.size()) || nodePaths[node].empty()) continue;
        if (gltfChannel.sampler < 0 || gltfChannel.sampler >= static_cast<int>(animation.samplers.size()))
            throw GltfImportError(fmt::format("animation {} names sampler {}, which it does not have", animationIndex,
                                              gltfChannel.sampler));
        const auto& sampler = animation.samplers[gltfChannel.sampler];
        // The first entry stands for the scene object itself and is dropped: {0, 2, 1} becomes
        // child 2 of the root, then its child 1.
        channel.path.assign(nodePaths[node].begin() + 1, nodePaths[node].end());
        channel.interpolation = sampler.interpolation.empty() ? "LINEAR" : sampler.interpolation;
        channel.times = ReadFloats(model, sampler.input, 1, "an animation's times");
        const int width = channel.target == Path::Rotation ? 4 : 3;
        channel.values = ReadFloats(model, sampler.output, width, "an animation's values");
        // A cubic key has three parts, so a rotation needs 3 * 4 = 12 floats per key where the
        // other modes need 4. KeyValue has no range check of its own and relies on the size test
        // below.
        const std::size_t perKey = channel.interpolation == "CUBICSPLINE" ? 3u * width : static_cast<std::size_t>(width);
        if (channel.times.empty()) continue;
        if (channel.values.size() < channel.times.size() * perKey)
            throw GltfImportError(
                fmt::format("animation {}: a sampler has fewer values than times", animationIndex));
        // Must come before the order test: comparisons with NaN are false, so is_sorted could
        // accept a list that contains one.
        for (float t : channel.times)
            if (!std::isfinite(t)) throw GltfImportError(fmt::format("animation {}: a key time is not a number", animationIndex));
        // KeyBefore's binary search needs ascending times; equal neighbours are allowed.
        if (!std::is_sorted(channel.times.begin(), channel.times.end()))
            throw GltfImportError(fmt::format("animation {}: key times do not rise", animationIndex));
        // The clip lasts until the latest key of all its channels. If no channel is left, its
        // length is 0 and it moves nothing.
        length = std::max(length, channel.times.back());
        channels->push_back(std::move(channel));
    }
    const std::string name = animation.name.empty() ? fmt::format("Animation {}", animationIndex) : animation.name;
    auto clip = std::make_shared<engine::AnimationClip>(name, length, wrapMode);
    clip->SetSampler([channels](engine::GameObject& root, float seconds, float weight) {
        for (const auto& channel : *channels)
            if (auto* target = Follow(root.GetTransform(), channel.path)) ApplyChannel(*target, channel, seconds, weight);
    });
    return clip;
}

// An extension counts as known when it is built in or has been registered, so handlers must
// register before the load. Extensions that a file uses without requiring them are not examined.
void CheckRequiredExtensions(const tinygltf::Model& model) {
    for (const auto& name : model.extensionsRequired) {
        if (kBuiltInExtensions.contains(name) || CustomExtensionsRegistry::CheckSupportForUnknownExtension(name))
            continue;
        throw GltfImportError(fmt::format("the file requires the extension '{}', which is not supported", name));
    }
}

// Checks the parse and makes the textures and meshes, which need no scene.
void Parsed(bool ok, GltfImport* import, const std::string& error, const std::string& warning,
            const std::string& label, bool mipmaps) {
    // Logged before the failure test, so warnings are kept for a parse that failed too.
    if (!warning.empty()) Log::Warning("glTF {}: {}", label, warning);
    if (!ok) throw GltfImportError(fmt::format("glTF {} could not be read: {}", label, error.empty() ? "no details" : error));
    const auto& model = import->model;
    // Done before textures and meshes are made, as a required extension can change what the file's
    // data means.
    CheckRequiredExtensions(model);
    try {
        import->textures.assign(model.textures.size(), nullptr);
        // A texture that cannot be used costs only itself, while a mesh that cannot be read ends
        // the import.
        for (std::size_t t = 0; t < model.textures.size(); ++t) {
            import->textures[t] = MakeTexture(model, model.textures[t], mipmaps);
            if (!import->textures[t]) Log::Warning("glTF {}: texture {} has no usable image and is left out", label, t);
        }
        import->meshes.assign(model.meshes.size(), nullptr);
        for (std::size_t m = 0; m < model.meshes.size(); ++m) import->meshes[m] = MakeMesh(model, model.meshes[m]);
    } catch (const GltfImportError& e) {
        // Adds the label, which the helpers that throw do not know.
        throw GltfImportError(fmt::format("glTF {}: {}", label, e.what()));
    } catch (const std::exception& e) {
        // Other failures, such as running out of memory, reach the caller as the same exception
        // type, so one handler covers a failed load.
        throw GltfImportError(fmt::format("glTF {}: {}", label, e.what()));
    }
}

// Keeps tinygltf from reading files outside the folder of the file it loads (an absolute or
// "../" uri in a downloaded file would otherwise read any file the process can).
bool ContainedUri(const std::string& uri) {
    if (uri.empty() || uri.front() == '/' || uri.front() == '\\') return false;
    // A colon would mark a scheme or a drive letter, either of which leads away from the folder.
    if (uri.find(':') != std::string::npos) return false;
    std::size_t start = 0;
    // Goes part by part, with both kinds of slash as separators, and compares whole parts, so
    // "a/../b" is refused while "a..b" is a plain name. `<=` lets the loop look at the empty part
    // after a trailing slash, and end + 1 then stops it.
    while (start <= uri.size()) {
        std::size_t end = uri.find_first_of("/\\", start);
        if (end == std::string::npos) end = uri.size();
        const std::string part = uri.substr(start, end - start);
        if (part == ".." || part == "%2e%2e" || part == "%2E%2E") return false;
        start = end + 1;
    }
    return true;
}

struct ContainedFiles {
    // `baseDir` is the user data that UseContainedFiles registered. A file outside the folder is
    // reported as not existing.
    static bool Exists(const std::string& path, void* baseDir) {
        return Contained(path, *static_cast<const std::string*>(baseDir)) && tinygltf::FileExists(path, nullptr);
    }
    // Paths are used as they are: no expansion of "~" or variables.
    static std::string Expand(const std::string& path, void*) { return path; }
    // Tests what follows the base: with "pack/a", the path "pack/a/tex/1.png" becomes "tex/1.png"
    // and passes. A path without that prefix is tested as it stands. An empty base allows no file,
    // so glTF data loaded without a folder has to carry its buffers and images itself.
    static bool Contained(const std::string& path, const std::string& base) {
        std::string relative = path;
        if (!base.empty() && relative.rfind(base, 0) == 0) relative = relative.substr(base.size());
        while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\')) relative.erase(0, 1);
        return !base.empty() && ContainedUri(relative);
    }
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* baseDir) {
        // Tested here as well, so reading does not depend on Exists having been asked first.
        if (!Contained(path, *static_cast<const std::string*>(baseDir))) {
            if (err) *err += "the file '" + path + "' is outside the model's folder\n";
            return false;
        }
        return tinygltf::ReadWholeFile(out, err, path, nullptr);
    }
    // Importing has no need to write, so each request reports failure.
    static bool Write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
};

// Stores the pointer, not the text, so `*baseDir` must live as long as the loader is in use. The
// const_cast only suits the type of user_data; the callbacks read it as const again.
void UseContainedFiles(tinygltf::TinyGLTF& loader, const std::string* baseDir) {
    tinygltf::FsCallbacks callbacks;
    callbacks.FileExists = &ContainedFiles::Exists;
    callbacks.ExpandFilePath = &ContainedFiles::Expand;
    callbacks.ReadWholeFile = &ContainedFiles::Read;
    callbacks.WriteWholeFile = &ContainedFiles::Write;
    callbacks.user_data = const_cast<std::string*>(baseDir);
    loader.SetFsCallbacks(callbacks);
}

// Parses with `load` (one of tinygltf's loads, given the loader and the texts for its error and
// warning), reading files only from inside `baseDir`, then checks the parse and makes the textures
// and meshes. tinygltf reports most faults of a file in its error text, but some make it throw
// instead (a binary file whose first buffer is empty indexes an empty list): those files are
// unreadable too, and fail the same way.
template <typename Load>
void Parse(GltfImport& into, const std::string& baseDir, const std::string& label, bool mipmaps, Load&& load) {
    tinygltf::TinyGLTF loader;
    UseContainedFiles(loader, &baseDir);
    std::string error, warning;
    bool ok = false;
    try {
        // `load` has to put its result into `into.model`, which is where Parsed looks next.
        ok = load(loader, error, warning);
    } catch (const std::exception& e) {
        // `ok` is still false here, so Parsed throws with this text.
        error = fmt::format("the parser failed: {}", e.what());
    }
    Parsed(ok, &into, error, warning, label, mipmaps);
}

// "a/b/c.gltf" gives "a/b". A bare file name gives an empty folder, and ContainedFiles then lets
// no other file be read.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Without a generator the standard unlit one is made, so `materials_` is set either way.
GltfImporter::GltfImporter(std::shared_ptr<IGltfMaterialGenerator> materials, GltfImportSettings settings)
    : materials_(materials ? std::move(materials) : std::make_shared<GltfStandardMaterialGenerator>()),
      settings_(settings) {}

void GltfImporter::LoadBinary(GltfImport& into, std::span<const std::uint8_t> bytes, const std::string& baseDir) const {
    // The parser takes the length as an unsigned int; a larger size would be cut down silently by
    // the cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) throw GltfImportError("binary glTF larger than 4 GB");
    Parse(into, baseDir, "binary data", settings_.generateMipmaps,
          [&](tinygltf::TinyGLTF& loader, std::string& error, std::string& warning) {
              return loader.LoadBinaryFromMemory(&into.model, &error, &warning, bytes.data(),
                                                 static_cast<unsigned int>(bytes.size()), baseDir);
          });
}

// The named file is read directly, since the folder rule applies to the files it refers to; its
// own folder becomes the base for those. The content goes to the JSON parser, while binary glTF
// has LoadBinary.
void GltfImporter::LoadFile(GltfImport& into, const std::string& path) const {
    std::vector<unsigned char> text;
    std::string readError;
    if (!tinygltf::ReadWholeFile(&text, &readError, path, nullptr))
        throw GltfImportError(fmt::format("glTF file '{}' could not be read: {}", path, readError));
    const std::string baseDir = FolderOf(path);
    Parse(into, baseDir, "file '" + path + "'", settings_.generateMipmaps,
          [&](tinygltf::TinyGLTF& loader, std::string& error, std::string& warning) {
              return loader.LoadASCIIFromString(&into.model, &error, &warning,
                                                reinterpret_cast<const char*>(text.data()),
                                                static_cast<unsigned int>(text.size()), baseDir);
          });
}

// `text` needs no terminating zero, as its length is passed along.
void GltfImporter::LoadText(GltfImport& into, std::string_view text, const std::string& baseDir) const {
    if (text.size() > std::numeric_limits<unsigned int>::max()) throw GltfImportError("glTF text larger than 4 GB");
    Parse(into, baseDir, "text", settings_.generateMipmaps,
          [&](tinygltf::TinyGLTF& loader, std::string& error, std::string& warning) {
              return loader.LoadASCIIFromString(&into.model, &error, &warning, text.data(),
                                                static_cast<unsigned int>(text.size()), baseDir);
          });
}

// This overload and the two below make the import and hand it over; if the load throws, the
// half-filled import is released. Callers of the other overloads keep such an import themselves.
std::unique_ptr<GltfImport> GltfImporter::LoadBinary(std::span<const std::uint8_t> bytes, const std::string& baseDir) const {
    auto import = std::make_unique<GltfImport>();
    LoadBinary(*import, bytes, baseDir);
    return import;
}

std::unique_ptr<GltfImport> GltfImporter::LoadFile(const std::string& path) const {
    auto import = std::make_unique<GltfImport>();
    LoadFile(*import, path);
    return import;
}

std::unique_ptr<GltfImport> GltfImporter::LoadText(std::string_view text, const std::string& baseDir) const {
    auto import = std::make_unique<GltfImport>();
    LoadText(*import, text, baseDir);
    return import;
}

// The file's default scene wins, then the first one. For a file without scenes the result is -1,
// which Instantiate refuses like any other number without a scene.
int GltfImporter::SceneToInstantiate(const tinygltf::Model& model) {
    if (model.defaultScene >= 0) return model.defaultScene;
    return model.scenes.empty() ? -1 : 0;
}

void GltfImporter::Instantiate(GltfImport& import, int sceneIndex, const engine::Ref<engine::Transform>& parent) const {
    const auto& model = import.model;
    // Tested before an object is made, so a wrong number leaves the import and the engine's scene
    // as they were.
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(model.scenes.size()))
        throw GltfImportError(fmt::format("the file has no scene {}", sceneIndex));
    import.root = parent;

    // Made at most once per call and shared by all primitives that have no valid material number.
    std::shared_ptr<render::Material> defaultMaterial;
    auto materialOf = [&](int index) {
        if (index >= 0 && index < static_cast<int>(model.materials.size())) {
            if (auto material = MaterialOf(import, index)) return material;
        }
        if (!defaultMaterial) defaultMaterial = materials_->GenerateDefaultMaterial(false);
        return defaultMaterial;
    };

    const auto& scene = model.scenes[sceneIndex];
    auto sceneObject = engine::GameObject::Create(scene.name.empty() ? "Scene" : scene.name, parent);
    import.nodeObjects.assign(model.nodes.size(), nullptr);
    // Each node's sibling-index path from the scene object (first entry: the scene's own marker).
    std::vector<std::vector<int>> paths(model.nodes.size());

    // A node still to be made; a null parent stands for the scene object. An explicit stack
    // replaces recursion, so deep nesting in a file does not use up the call stack.
    struct Pending {
        int node;
        engine::Ref<engine::Transform> parent;
        std::vector<int> path;
    };
    std::vector<Pending> pending;
    // Pushed in reverse because the stack hands out its last entry first, so the nodes are made in
    // file order.
    for (auto it = scene.nodes.rbegin(); it != scene.nodes.rend(); ++it) pending.push_back({*it, nullptr, {0}});
    int rootIndex = static_cast<int>(scene.nodes.size());
    // Counts down along with the reversed order: of three root nodes the last is pushed first and
    // gets 2. The number is provisional until the object exists.
    for (auto& entry : pending) entry.path.push_back(--rootIndex);
    while (!pending.empty()) {
        Pending entry = std::move(pending.back());
        pending.pop_back();
        if (entry.node < 0 || entry.node >= static_cast<int>(model.nodes.size())) {
            Log::Warning("glTF scene {} names node {}, which the file does not have", sceneIndex, entry.node);
            continue;
        }
        // This also ends cycles: a node that lists one of its ancestors as a child does not enter
        // it again, so the loop finishes.
        if (import.nodeObjects[entry.node]) {
            Log::Warning("glTF node {} appears twice in the scene's tree; the second place is left out", entry.node);
            continue;
        }
        const auto& node = model.nodes[entry.node];
        auto object = engine::GameObject::Create(
            node.name, entry.parent ? entry.parent : engine::Ref<engine::Transform>(&sceneObject->GetTransform()));
        auto& transform = object->GetTransform();
        // The object's real sibling index: earlier nodes that were left out shift it.
        entry.path.back() = transform.Parent()->ChildCount() - 1;
        const LocalPose pose = PoseOf(node);
        transform.SetLocalPosition(pose.position);
        transform.SetLocalRotation(pose.rotation);
        transform.SetLocalScale(pose.scale);
        import.nodeObjects[entry.node] = object;
        // Stored once the index has been corrected, since MakeClip takes the targets of its
        // channels from here.
        paths[entry.node] = entry.path;

        if (node.mesh >= 0 && node.mesh < static_cast<int>(import.meshes.size())) {
            const auto& gltfMesh = model.meshes[node.mesh];
            const auto& mesh = import.meshes[node.mesh];
            std::vector<std::shared_ptr<render::Material>> slots;
            for (const auto& primitive : gltfMesh.primitives) {
                const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
                // Primitives without positions and those of points or lines, modes 0 to 3, got no
                // sub-mesh in MakeMesh. They take no slot here either, or later materials would
                // land on the wrong sub-mesh.
                if (AttributeOf(primitive, "POSITION") < 0 || mode < TINYGLTF_MODE_TRIANGLES) continue;
                slots.push_back(materialOf(primitive.material));
            }
            // Meshes with blend shapes get the skinned renderer even when the node has no skin.
            // `mesh` needs no null test, because Parsed filled every slot or threw.
            const bool skinned = node.skin >= 0 || mesh->BlendShapeCount() > 0;
            if (skinned) {
                auto renderer = object->AddComponent<render::SkinnedMeshRenderer>();
                renderer->SetSharedMesh(mesh);
                renderer->SetSharedMaterials(std::move(slots));
            } else {
                auto renderer = object->AddComponent<render::MeshRenderer>();
                renderer->SetMesh(mesh);
                renderer->SetSharedMaterials(std::move(slots));
            }
        } else if (node.mesh >= 0) {
            Log::Warning("glTF node {} names mesh {}, which the file does not have", entry.node, node.mesh);
        }

        // Children in file order: pushed in reverse so that the first is made first.
        int childIndex = static_cast<int>(node.children.size());
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            // Copied after the parent's own index was corrected, so the children's paths start
            // from its real place.
            auto path = entry.path;
            path.push_back(--childIndex);
            pending.push_back({*it, engine::Ref<engine::Transform>(&transform), std::move(path)});
        }
    }

    // Comes after the node loop, because the clips need the finished paths. The component sits on
    // the scene object, where those paths start, and playing waits until all clips are added.
    if (!model.animations.empty()) {
        auto animation = sceneObject->AddComponent<engine::Animation>();
        for (std::size_t a = 0; a < model.animations.size(); ++a) {
            auto clip = MakeClip(model, model.animations[a], static_cast<int>(a), paths, settings_.clipWrapMode);
            animation->AddClip(clip).SetWrapMode(settings_.clipWrapMode);
        }
        if (settings_.playAutomatically) animation->Play();
    }
}

// Materials are made on first use and kept in the import, so nodes and repeated instantiations
// that name the same one share an object. When the generator gives null, nothing is kept: the
// caller gets a default material, and the generator is asked again next time.
std::shared_ptr<render::Material> GltfImporter::MaterialOf(GltfImport& import, int index) const {
    const auto& model = import.model;
    if (index >= 0 && index < static_cast<int>(model.materials.size())) {
        // Sized before the reference into the list is taken, because resizing afterwards would
        // leave that reference dangling.
        if (import.materials.size() != model.materials.size()) import.materials.resize(model.materials.size());
        auto& material = import.materials[index];
        if (!material) material = materials_->GenerateMaterial(model.materials[index], import, false);
        if (material) return material;
    }
    return materials_->GenerateDefaultMaterial(false);
}

// ---- standard materials ----

namespace {

void ApplyTextureTransform(render::Material& material, const tinygltf::TextureInfo& info) {
    auto found = info.extensions.find("KHR_texture_transform");
    if (found == info.extensions.end() || !found->second.IsObject()) return;
    const auto& transform = found->second;
    auto pair = [&](const char* key, Vector2 fallback) {
        const auto& value = transform.Get(key);
        if (!value.IsArray() || value.ArrayLen() < 2 || !value.Get(0).IsNumber() || !value.Get(1).IsNumber())
            return fallback;
        return Vector2(static_cast<float>(value.Get(0).GetNumberAsDouble()),
                       static_cast<float>(value.Get(1).GetNumberAsDouble()));
    };
    // Each key falls back on its own. With neither present the texture is unchanged: scale 1 and
    // offset 0 give a final v offset of 1 - (0 + 1) = 0.
    const Vector2 scale = pair("scale", {1.0f, 1.0f});
    // With V = 1 - v, the file's v * s + o turns into V * s + 1 - (o + s), which is the offset set
    // below. A scale of 0.5 and an offset of 0.25 give 1 - 0.75 = 0.25.
    const Vector2 offset = pair("offset", {0.0f, 0.0f});
    material.SetMainTextureScale(scale);
    // v runs upwards in the engine: the offset is measured from the other edge.
    material.SetMainTextureOffset({offset.x, 1.0f - (offset.y + scale.y)});
}

}  // namespace

std::shared_ptr<render::Material> GltfStandardMaterialGenerator::GenerateMaterial(const tinygltf::Material& material,
                                                                                  const GltfImport& import, bool) {
    const auto& pbr = material.pbrMetallicRoughness;
    // Drawn unlit: a material with only an emissive texture shows that one.
    const tinygltf::TextureInfo& info = pbr.baseColorTexture.index >= 0 ? pbr.baseColorTexture : material.emissiveTexture;
    std::shared_ptr<render::Texture2D> texture;
    // `texture` can still be null although the file names one, because MakeTexture leaves out
    // images it cannot use. The material then has only its colour.
    if (info.index >= 0 && info.index < static_cast<int>(import.textures.size())) texture = import.textures[info.index];
    std::string_view shaderName = texture ? render::BuiltinShaders::UnlitTexture : render::BuiltinShaders::UnlitColor;
    // The alpha mode takes precedence over the choice by texture, so a MASK or BLEND material
    // without a texture gets these shaders as well.
    if (material.alphaMode == "MASK") shaderName = render::BuiltinShaders::UnlitCutout;
    else if (material.alphaMode == "BLEND") shaderName = render::BuiltinShaders::UnlitTransparent;
    auto result = std::make_shared<render::Material>(render::Shader::Find(shaderName));
    result->SetName(material.name);
    Color color = Color::White();
    if (pbr.baseColorFactor.size() == 4)
        color = Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                      static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
    // The file's colour factor is linear and is converted like the vertex colours in MakeMesh.
    result->SetMainColor(render::LinearToGamma(color));
    if (texture) {
        result->SetMainTexture(texture);
        // Read from the texture info that supplied the texture, be it the base colour's or the
        // emissive one.
        ApplyTextureTransform(*result, info);
    }
    if (material.alphaMode == "MASK") result->SetFloat("_Cutoff", static_cast<float>(material.alphaCutoff));
    return result;
}

// Plain white, for primitives without a material. Each call makes a new object, so sharing one is
// up to the caller, as Instantiate does.
std::shared_ptr<render::Material> GltfStandardMaterialGenerator::GenerateDefaultMaterial(bool) {
    auto result = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitColor));
    result->SetName("Default");
    result->SetMainColor(Color::White());
    return result;
}

}  // namespace korvan
