#ifndef QUILLO_FIGURE_MESH_H
#define QUILLO_FIGURE_MESH_H

// The figure's boxes as vertex arrays, placed for a pose in the figure's frame,
// so that drawing takes one call for the faces and one for the edges however
// many parts there are. No graphics library needed; the arrays have the
// layouts glVertexPointer, glNormalPointer, glColorPointer and glDrawElements
// take.

#include "figure_pose.h"
#include "vector.h"

struct FigurePalette {
    float face[NUM_PARTS][3];  // lit faces, per part
    float edge[NUM_PARTS][3];  // unlit edges, per part
};

struct FigureMesh {
    static const int MAX_FACE_VERTICES = 24 * NUM_PARTS;
    static const int CORNERS = 8 * NUM_PARTS;
    static const int EDGE_INDICES = 24 * NUM_PARTS;

    // Quads, counter-clockwise seen from outside, only those facing the eye.
    float position[MAX_FACE_VERTICES][3], normal[MAX_FACE_VERTICES][3], colour[MAX_FACE_VERTICES][3];
    int faceVertices;

    // Every box's corners; lines between them as pairs of indices.
    float corner[CORNERS][3], cornerColour[CORNERS][3];
    unsigned short edge[EDGE_INDICES];  // every edge of every box
    int edgeIndices;
    unsigned short outline[EDGE_INDICES];  // the edges of the faces above
    int outlineIndices;
};

// A box's corner c takes its x from the box's hi when bit 0 of c is set, its y
// when bit 1 is, its z when bit 2 is. Faces run counter-clockwise seen from
// outside.
extern const int BOX_FACES[6][4];
extern const float BOX_FACE_NORMALS[6][3];
extern const int BOX_EDGES[12][2];

// Fills `mesh` for a pose of NUM_DOFS values seen from `eye`, a point in the
// figure's frame.
void buildFigureMesh(const Vector& pose, const Point3& eye, const FigurePalette& palette, FigureMesh& mesh);

#endif
