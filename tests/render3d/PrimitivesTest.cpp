/*
 * Runs the same three checks over a table of generated meshes: unit normals that point outward,
 * counter-clockwise winding and a closed surface. Each table row pairs a builder with a function
 * giving the point that outward is measured from, which lets one check serve the torus as well as
 * the convex solids. Two further tests pin the sphere's radius and the closure of a half torus.
 */
#include "engine/render3d/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

using namespace Engine;

namespace {

struct Shape {
    std::string name;
    std::function<Mesh()> build;
    // The point a vertex's normal must point away from: the centre for convex shapes, the
    // nearest point of the core circle for a torus.
    std::function<Vector3(Vector3)> core;
};

Vector3 Origin(Vector3) {
    return {};
}

// Drops the height and scales the rest to the ring radius 0.5, so (0.65, 0, 0) maps to (0.5, 0, 0)
// and outward there is (0.15, 0, 0). The 0.5 must match the ring radius of the torus in the table.
Vector3 TorusCore(Vector3 p) {
    Vector3 flat{p.x, 0, p.z};
    return flat.Normalized() * 0.5f;
}

class PrimitiveShapes : public testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShapes, NormalsAreUnitAndPointOutward) {
    Mesh mesh = GetParam().build();
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vector3 p = mesh.positions[i];
        Vector3 n = mesh.normals[i];
        EXPECT_NEAR(n.Length(), 1.0f, 1e-4f) << "vertex " << i;
        Vector3 out = p - GetParam().core(p);
        // Cap centres sit on the axis, where "outward" is only the cap normal itself.
        if (out.Length() > 1e-4f) {
            EXPECT_GT(Vector3::Dot(n, out), -1e-4f) << "vertex " << i;
        }
    }
}

TEST_P(PrimitiveShapes, TrianglesWindCounterClockwiseSeenFromOutside) {
    Mesh mesh = GetParam().build();
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        // The cross product points outward for counter-clockwise corners and is twice the
        // triangle's area long, so a triangle squashed to a line gives 0 and fails the strict
        // check against the summed normals.
        Vector3 face = Vector3::Cross(mesh.positions[b] - mesh.positions[a],
                                      mesh.positions[c] - mesh.positions[a]);
        Vector3 centroid = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
        Vector3 avg = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        EXPECT_GT(Vector3::Dot(face, avg), 0) << "triangle " << t / 3;
        Vector3 out = centroid - GetParam().core(centroid);
        if (out.Length() > 1e-3f) {
            EXPECT_GT(Vector3::Dot(face, out), -1e-6f) << "triangle " << t / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    testing::Values(
        Shape{"Box",
              [] {
                  return Primitives::Box({1, 2, 3});
              },
              Origin},
        Shape{"RoundedBox",
              [] {
                  return Primitives::RoundedBox({1, 2, 3}, 0.3f, 3);
              },
              Origin},
        Shape{"RoundedBoxFullyRound",
              [] {
                  // A radius of half the side leaves no flat strip between the roundings, the
                  // limit case for the builder.
                  return Primitives::RoundedBox({1, 1, 1}, 0.5f, 2);
              },
              Origin},
        Shape{"Sphere", [] { return Primitives::Sphere(0.7f, 12, 8); }, Origin},
        Shape{"Cylinder", [] { return Primitives::Cylinder(0.5f, 0.5f, 2, 10); }, Origin},
        Shape{"Frustum", [] { return Primitives::Cylinder(0.6f, 0.2f, 1, 10); }, Origin},
        Shape{"Cone", [] { return Primitives::Cone(0.5f, 1, 12); }, Origin},
        Shape{"Capsule", [] { return Primitives::Capsule(0.3f, 1.5f, 10, 6); }, Origin},
        Shape{"Torus", [] { return Primitives::Torus(0.5f, 0.15f, 16, 8, 360); }, TorusCore}),
    [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

TEST(Primitives, SphereVerticesLieOnItsRadius) {
    Mesh mesh = Primitives::Sphere(0.7f, 12, 8);
    for (Vector3 p : mesh.positions) {
        EXPECT_NEAR(p.Length(), 0.7f, 1e-5f);
    }
}

// Every edge, with vertices welded by position, must be shared by exactly two triangles running
// it in opposite directions: no holes for the background to show through, no flipped faces.
void ExpectClosed(const Mesh& mesh) {
    auto key = [&](uint32_t i) {
        Vector3 p = mesh.positions[i];
        // Snaps to a grid of 1/2048 so that corners stored several times for different normals get
        // equal keys: 0.5 and 0.50001 both give 1024.
        auto q = [](float v) { return static_cast<long long>(std::llround(v * 2048.0f)); };
        return std::tuple{q(p.x), q(p.y), q(p.z)};
    };
    std::map<std::pair<std::tuple<long long, long long, long long>,
                       std::tuple<long long, long long, long long>>,
             int>
        directed;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            auto a = key(mesh.indices[t + e]);
            auto b = key(mesh.indices[t + (e + 1) % 3]);
            // An edge whose ends weld together has no length and no neighbour to match, so it is
            // left out.
            if (a != b) {
                ++directed[{a, b}];
            }
        }
    }
    int open = 0;
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        int back = reverse == directed.end() ? 0 : reverse->second;
        // Adds 1 for an edge run more than once or not run back exactly once. One triangle missing
        // from a closed surface leaves three neighbouring edges without a return, so open becomes
        // 3.
        open += count != 1 || back != 1;
    }
    EXPECT_EQ(open, 0);
}

TEST_P(PrimitiveShapes, SurfaceIsClosed) {
    ExpectClosed(GetParam().build());
}

TEST(Primitives, OpenTorusArcIsClosedByItsCaps) {
    ExpectClosed(Primitives::Torus(0.5f, 0.1f, 8, 6, 180));
}

}  // namespace
