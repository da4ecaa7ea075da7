// The built-in primitive meshes (Renderer.h).

#include "platform/core/Exceptions.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"

#include <array>
#include <cmath>

namespace Engine
{

namespace
{
// Vertices, normals and uv run in parallel, one entry per vertex; triangles holds three indices
// into them per triangle.
struct PrimitiveStreams
{
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    // A flat four-cornered face: corners in order around it, with its normal.
    void AddFace(const std::array<Vector3, 4>& corners, const Vector3& normal)
    {
        // Taken before the corners are added, so it is the index of this face's first corner. A
        // second face starts at 4 and gets the triangles 4, 5, 6 and 4, 6, 7. Faces share no
        // vertices, because each needs its own normal and texture corners.
        const int first = static_cast<int>(vertices.size());
        const std::array<Vector2, 4> uvs = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
        for (std::size_t i = 0; i < 4; ++i)
        {
            vertices.push_back(corners[i]);
            normals.push_back(normal);
            uv.push_back(uvs[i]);
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
};

PrimitiveStreams QuadStreams()
{
    PrimitiveStreams quad;
    quad.AddFace({Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0), Vector3(-0.5f, 0.5f, 0)},
                 Vector3(0, 0, -1));
    return quad;
}

PrimitiveStreams CubeStreams()
{
    PrimitiveStreams cube;
    // Each face seen from outside: u runs along `right`, v along `up`.
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
    }};
    // In every row the cross product of right and up is the negated normal, as it is for the quad,
    // so all faces are wound alike. A row that broke this would be wound the other way round.
    for (const auto& [normal, right, up] : faces)
    {
        // Half lengths give a cube of side 1 around the origin: the first face has its centre at
        // (0, 0, -0.5) and its first corner at (-0.5, -0.5, -0.5).
        const Vector3 centre = normal * 0.5f, r = right * 0.5f, u = up * 0.5f;
        cube.AddFace({centre - r - u, centre + r - u, centre + r + u, centre - r + u}, normal);
    }
    return cube;
}

PrimitiveStreams SphereStreams(bool inward)
{
    constexpr int Segments = 48, Rings = 24;
    PrimitiveStreams sphere;
    // Both loops include their end value, giving 25 rows of 49 vertices. The first and last column
    // share positions but differ in u (0 and 1), so the texture doesn't run backwards across the
    // seam.
    for (int ring = 0; ring <= Rings; ++ring)
    {
        const float v = static_cast<float>(ring) / Rings;
        // Runs from -PI/2 at v = 0, the bottom pole, to PI/2 at v = 1, the top.
        const float latitude = (v - 0.5f) * Mathf::PI;
        for (int segment = 0; segment <= Segments; ++segment)
        {
            const float u = static_cast<float>(segment) / Segments;
            // The middle of the texture faces forward (+z), as panoramas are made; the seam lies behind.
            const float longitude = (u - 0.5f) * 2.0f * Mathf::PI;
            const Vector3 direction(std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                                    std::cos(latitude) * std::cos(longitude));
            sphere.vertices.push_back(direction * 0.5f);
            // Seen from inside, left and right swap, so u is mirrored along with the flipped
            // normal to keep the picture the right way round.
            sphere.normals.push_back(inward ? -direction : direction);
            sphere.uv.emplace_back(inward ? 1.0f - u : u, v);
        }
    }
    for (int ring = 0; ring < Rings; ++ring)
        for (int segment = 0; segment < Segments; ++segment)
        {
            // Vertex b lies one row above a, 49 entries further on: the first cell has a = 0 and b
            // = 49 and yields 0, 49, 1 and 1, 49, 50.
            const int a = ring * (Segments + 1) + segment, b = a + Segments + 1;
            sphere.triangles.insert(sphere.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return sphere;
}

std::unique_ptr<Mesh> MakePrimitive(PrimitiveType type)
{
    PrimitiveStreams streams;
    switch (type)
    {
    case PrimitiveType::Quad:
        streams = QuadStreams();
        break;
    case PrimitiveType::Cube:
        streams = CubeStreams();
        break;
    case PrimitiveType::Sphere:
        streams = SphereStreams(false);
        break;
    case PrimitiveType::InwardSphere:
        streams = SphereStreams(true);
        break;
    case PrimitiveType::None:
        // Thrown before a mesh is created, so the slot in Mesh::Primitive stays null and asking
        // again throws again.
        throw ArgumentException("PrimitiveType.None has no mesh.", "type");
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(std::string(EnumName(type)));
    mesh->SetVertices(std::move(streams.vertices));
    mesh->SetNormals(std::move(streams.normals));
    mesh->SetUVs(0, std::move(streams.uv));
    mesh->SetTriangles(std::move(streams.triangles));
    return mesh;
}
} // namespace

Mesh& Mesh::Primitive(PrimitiveType type)
{
    // Made once and kept until the process ends (never destroyed, so no object outlives the registries
    // it was made with at exit).
    static std::array<Mesh*, 5> meshes{};
    // The enum's number is the slot, and at() throws for one outside the five slots, so a new
    // primitive type may need a larger array.
    Mesh*& mesh = meshes.at(static_cast<std::size_t>(type));
    if (mesh == nullptr)
        mesh = MakePrimitive(type).release();
    // Callers share this one mesh, so a change made through the reference shows wherever the
    // primitive is used.
    return *mesh;
}

} // namespace Engine
