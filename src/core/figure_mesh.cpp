/*
 * Turns a pose into vertex and index arrays, one box per part. Each part's placement moves its
 * eight corners into the figure's frame; the faces are then tested against the eye, and those
 * results decide both which quads are written and which edges join the outline. The constant
 * tables tie corners, faces and edges together by index.
 */
#include "figure_mesh.h"

// Row f is the same face here, in BOX_FACE_NORMALS and in facesEye, and FACE_ON stores these row
// numbers, so a reordering has to change them all.
const int BOX_FACES[6][4] = {{4, 5, 7, 6}, {1, 0, 2, 3}, {0, 4, 6, 2}, {5, 1, 3, 7}, {6, 7, 3, 2}, {0, 1, 5, 4}};
const float BOX_FACE_NORMALS[6][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
const int BOX_EDGES[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

namespace {

// The face on the low (0) or high (1) side of each axis.
const int FACE_ON[3][2] = {{2, 3}, {5, 4}, {1, 0}};

float dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void copy3(float to[3], const float from[3]) { to[0] = from[0], to[1] = from[1], to[2] = from[2]; }

}  // namespace

void buildFigureMesh(const Vector& pose, const Point3& eye, const FigurePalette& palette, FigureMesh& mesh) {
    const std::array<Placement, NUM_PARTS> at = figurePlacements(pose);
    // Only the counts are reset; entries past them may be left from an earlier pose.
    mesh.faceVertices = mesh.edgeIndices = mesh.outlineIndices = 0;
    for (int p = 0; p < NUM_PARTS; p++) {
        const FigureBox b = figurePartBox((FigurePart)p);
        float(*const c)[3] = mesh.corner + 8 * p;
        for (int k = 0; k < 8; k++) {
            const Point3 q =
                at[p].apply({(k & 1) ? b.hi.x : b.lo.x, (k & 2) ? b.hi.y : b.lo.y, (k & 4) ? b.hi.z : b.lo.z});
            c[k][0] = q.x, c[k][1] = q.y, c[k][2] = q.z;
            copy3(mesh.cornerColour[8 * p + k], palette.edge[p]);
        }

        // A face the eye looks at from behind is hidden by its own box, and
        // so is an edge between two such faces: neither is worth drawing.
        bool facesEye[6];
        for (int f = 0; f < 6; f++) {
            const float* n0 = BOX_FACE_NORMALS[f];
            const Point3 n = at[p].applyToDirection({n0[0], n0[1], n0[2]});
            const float* on = c[BOX_FACES[f][0]];
            // Any corner of the face gives the same sign, as all lie in its plane; a face seen
            // exactly edge-on gives 0 and is left out.
            facesEye[f] = dot(n, {eye.x - on[0], eye.y - on[1], eye.z - on[2]}) > 0.0f;
            if (!facesEye[f]) continue;
            for (int k = 0; k < 4; k++) {
                const int v = mesh.faceVertices++;
                copy3(mesh.position[v], c[BOX_FACES[f][k]]);
                mesh.normal[v][0] = n.x, mesh.normal[v][1] = n.y, mesh.normal[v][2] = n.z;
                copy3(mesh.colour[v], palette.face[p]);
            }
        }

        for (const auto& e : BOX_EDGES) {
            const unsigned short from = (unsigned short)(8 * p + e[0]), to = (unsigned short)(8 * p + e[1]);
            mesh.edge[mesh.edgeIndices++] = from;
            mesh.edge[mesh.edgeIndices++] = to;
            // The edge runs along one axis; its two faces lie across the other two.
            const int along = (e[0] ^ e[1]) == 1 ? 0 : (e[0] ^ e[1]) == 2 ? 1 : 2;
            // For edge {1, 3} the corners differ in bit 1, so along is 1, u is 2 and w is 0;
            // corner 1 is low in z and high in x, which picks faces 1 and 3.
            const int u = (along + 1) % 3, w = (along + 2) % 3;
            if (facesEye[FACE_ON[u][(e[0] >> u) & 1]] || facesEye[FACE_ON[w][(e[0] >> w) & 1]]) {
                mesh.outline[mesh.outlineIndices++] = from;
                mesh.outline[mesh.outlineIndices++] = to;
            }
        }
    }
}
