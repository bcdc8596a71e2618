// The figure's vertex arrays: faces wound and lit the way culling and
// lighting expect, only the faces the eye sees, and outlines that are exactly
// those faces' edges.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "figure_mesh.h"
#include "keyframe.h"

namespace {

Point3 at(const float v[3]) { return {v[0], v[1], v[2]}; }
Point3 minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The mesh builder needs colours, but the tests look only at geometry, so one grey serves for each
// part.
FigurePalette greyPalette() {
    FigurePalette palette;
    for (int p = 0; p < NUM_PARTS; p++)
        for (int i = 0; i < 3; i++) palette.face[p][i] = palette.edge[p][i] = 0.5f;
    return palette;
}

// A box's corner nearest to a point of the mesh, as an index into mesh.corner.
int cornerIndex(const FigureMesh& mesh, int part, const float v[3]) {
    // Corners are stored in blocks of eight for each part, so part 2 owns corners 16 to 23. The
    // result is -1 when none of the part's corners lies at the point.
    for (int k = 8 * part; k < 8 * part + 8; k++)
        if (std::fabs(mesh.corner[k][0] - v[0]) + std::fabs(mesh.corner[k][1] - v[1]) +
                std::fabs(mesh.corner[k][2] - v[2]) <
            1e-6f)
            return k;
    return -1;
}

using Edge = std::pair<int, int>;
// Neighbouring faces walk their common edge in opposite directions; putting the smaller index
// first makes both the same set element.
Edge undirected(int a, int b) { return a < b ? Edge{a, b} : Edge{b, a}; }

TEST(FigureMesh, BoxFacesRunCounterClockwiseAroundTheirOutwardNormals) {
    std::set<Edge> faceEdges;
    for (int f = 0; f < 6; f++) {
        SCOPED_TRACE("face " + std::to_string(f));
        float v[4][3];
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++) v[k][i] = (BOX_FACES[f][k] >> i) & 1 ? 1.0f : -1.0f;
        const Point3 n = at(BOX_FACE_NORMALS[f]);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(dot(at(v[k]), n), 1.0f) << "corner off the face's side of the box";
            const Point3 a = at(v[k]), b = at(v[(k + 1) % 4]), c = at(v[(k + 2) % 4]);
            // The cross product of two successive sides points along the outward normal when the
            // corners run counter-clockwise seen from outside, and against it when they run
            // clockwise.
            const Point3 turn = cross(minus(b, a), minus(c, b));
            EXPECT_GT(dot(turn, n), 0.0f) << "clockwise seen from outside at corner " << k;
            faceEdges.insert(undirected(BOX_FACES[f][k], BOX_FACES[f][(k + 1) % 4]));
        }
    }
    std::set<Edge> edges;
    for (const auto& e : BOX_EDGES) edges.insert(undirected(e[0], e[1]));
    // Six faces with four sides each make 24, and every edge belongs to two faces, which leaves
    // 12.
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(edges, faceEdges);
}

TEST(FigureMesh, HoldsTheFacesTheEyeSeesAndOutlinesExactlyTheirEdges) {
    Vector pose(NUM_DOFS);
    // Bent joints give the boxes many different orientations, so the culling is tested on more
    // than axis-aligned faces.
    pose[R_SHOULDER_PITCH] = 40, pose[R_ELBOW] = 60, pose[L_HIP_ROLL] = 30, pose[L_KNEE] = 45;
    pose[HEAD] = 35, pose[BEAK] = 1, pose[ROOT_ROTATE_Y] = -20;
    const struct {
        const char* what;
        Point3 eye;
        // Follows from the number of torso faces in view: one face has 4 edges, two have 8 - 1
        // shared = 7, three have 12 - 3 shared = 9.
        int torsoOutlineEdges;
    } eyes[] = {
        {"from the front, far away: the turned torso shows its front and one side", {0, 0, 500}, 7},
        {"from straight above: the torso shows its top alone", {0, 500, 0}, 4},
        {"from in front, above and to the left", {4, 5, 7}, 9},
        {"from behind and below", {-3, -6, -5}, 9},
    };
    // One mesh serves all the eyes, so buildFigureMesh has to start its counts again on each call.
    static FigureMesh mesh;
    for (const auto& e : eyes) {
        SCOPED_TRACE(e.what);
        buildFigureMesh(pose, e.eye, greyPalette(), mesh);
        ASSERT_EQ(mesh.faceVertices % 4, 0);
        // 12 edges with two ends each are 24 indices for a part, whatever the eye sees; the
        // outline is the part that depends on the view.
        ASSERT_EQ(mesh.edgeIndices, 24 * NUM_PARTS);

        std::set<Edge> seenEdges;
        for (int q = 0; q < mesh.faceVertices; q += 4) {
            const Point3 a = at(mesh.position[q]), b = at(mesh.position[q + 1]), c = at(mesh.position[q + 2]);
            const Point3 n = at(mesh.normal[q]);
            EXPECT_NEAR(dot(n, n), 1.0f, 1e-5f);
            EXPECT_GT(dot(cross(minus(b, a), minus(c, b)), n), 0.0f) << "quad " << q / 4 << " wound against its normal";
            // A face is visible when the eye lies on the side of its plane that the normal points
            // to.
            EXPECT_GT(dot(n, minus(e.eye, a)), 0.0f) << "quad " << q / 4 << " turned away from the eye";
            int part = -1;
            // The mesh does not record which part a quad came from, so the part is found as the
            // first box having a corner at the quad's first vertex.
            for (int p = 0; p < NUM_PARTS && part < 0; p++)
                if (cornerIndex(mesh, p, mesh.position[q]) >= 0) part = p;
            ASSERT_GE(part, 0);
            for (int k = 0; k < 4; k++) {
                const int from = cornerIndex(mesh, part, mesh.position[q + k]);
                const int to = cornerIndex(mesh, part, mesh.position[q + (k + 1) % 4]);
                ASSERT_GE(from, 0);
                ASSERT_GE(to, 0);
                seenEdges.insert(undirected(from, to));
            }
        }
        std::set<Edge> outline;
        int torsoEdges = 0;
        for (int i = 0; i < mesh.outlineIndices; i += 2) {
            outline.insert(undirected(mesh.outline[i], mesh.outline[i + 1]));
            // Indices below 8 are the corners of the first box.
            if (mesh.outline[i] < 8) torsoEdges++;
        }
        // The set drops repeated edges, so its size matches the index count only if no edge was
        // emitted twice.
        EXPECT_EQ((int)outline.size() * 2, mesh.outlineIndices) << "an edge outlined twice";
        EXPECT_EQ(outline, seenEdges);
        EXPECT_EQ(torsoEdges, e.torsoOutlineEdges);
    }
}

}  // namespace
