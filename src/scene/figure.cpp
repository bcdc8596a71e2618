#include "figure.h"

#include <GL/gl.h>

#include "figure_mesh.h"

namespace {

// Torso and head near white; the limbs' two segments in two paler greys, so
// elbows and knees, and limbs in front of the torso, read even without
// outlines. The beak and the feet stand out in orange.
const GLfloat BODY_COLOUR[3] = {0.96f, 0.95f, 0.92f};
const GLfloat UPPER_LIMB_COLOUR[3] = {0.80f, 0.82f, 0.88f};
const GLfloat LOWER_LIMB_COLOUR[3] = {0.90f, 0.90f, 0.92f};
const GLfloat ACCENT_COLOUR[3] = {1.0f, 0.55f, 0.08f};
const GLfloat OUTLINE_COLOUR[3] = {0.0f, 0.0f, 0.0f};
// Unlit lines: dark blue stands out on the pale background better than white.
const GLfloat WIREFRAME_COLOUR[3] = {0.12f, 0.14f, 0.32f};
const GLfloat WIREFRAME_ACCENT_COLOUR[3] = {0.9f, 0.38f, 0.0f};
// The part under the pointer: its faces tinted towards a warm yellow, half
// way, its lines in it; no part of the figure is drawn in it otherwise.
const GLfloat HIGHLIGHT_COLOUR[3] = {1.0f, 0.78f, 0.1f};
const float HIGHLIGHT_TINT = 0.5f;

// Towards the light, in eye space: from behind the camera, above it and a
// little to its right, so the three sides of a box that the view shows get
// three clearly different shades.
const GLfloat LIGHT_DIRECTION[4] = {0.25f, 0.5f, 1.0f, 0.0f};
const GLfloat LIGHT_DIFFUSE[4] = {0.8f, 0.8f, 0.8f, 1.0f};
// Reaches every face, so one turned away from the light is shaded, not black.
const GLfloat AMBIENT[4] = {0.33f, 0.33f, 0.33f, 1.0f};
const GLfloat NONE[4] = {0.0f, 0.0f, 0.0f, 1.0f};

const GLfloat WIREFRAME_WIDTH = 1.0f;
const GLfloat OUTLINE_WIDTH = 1.5f;

// Faces drawn this much deeper let the outlines on them win the depth test,
// while outlines behind other faces stay hidden.
const GLfloat OFFSET_FACTOR = 1.0f, OFFSET_UNITS = 1.0f;

void setColour(float to[3], const GLfloat from[3]) { to[0] = from[0], to[1] = from[1], to[2] = from[2]; }

FigurePalette makePalette() {
    FigurePalette palette;
    for (int p = 0; p < NUM_PARTS; p++) {
        setColour(palette.face[p], BODY_COLOUR);
        setColour(palette.edge[p], WIREFRAME_COLOUR);
    }
    for (int p : {PART_R_UPPER_ARM, PART_L_UPPER_ARM, PART_R_THIGH, PART_L_THIGH})
        setColour(palette.face[p], UPPER_LIMB_COLOUR);
    for (int p : {PART_R_FOREARM, PART_L_FOREARM, PART_R_SHIN, PART_L_SHIN})
        setColour(palette.face[p], LOWER_LIMB_COLOUR);
    for (int p : {PART_UPPER_BEAK, PART_LOWER_BEAK, PART_R_FOOT, PART_L_FOOT}) {
        setColour(palette.face[p], ACCENT_COLOUR);
        setColour(palette.edge[p], WIREFRAME_ACCENT_COLOUR);
    }
    return palette;
}

// Where the eye is in the current model-view frame, which must be affine.
Point3 eyeInModelFrame() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Solves A e = −t by Cramer's rule, A's columns being the frame's axes
    // and t its origin, in eye space.
    auto det = [](const GLfloat* a, const GLfloat* b, const GLfloat* c) {
        return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    };
    const GLfloat *x = m, *y = m + 4, *z = m + 8;
    const GLfloat t[3] = {-m[12], -m[13], -m[14]};
    const GLfloat d = det(x, y, z);
    return {det(t, y, z) / d, det(x, t, z) / d, det(x, y, t) / d};
}

void setUpLighting() {
    // Given with an identity model-view, the direction stays put in eye space.
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, LIGHT_DIRECTION);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_AMBIENT, NONE);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, LIGHT_DIFFUSE);
    glLightfv(GL_LIGHT0, GL_SPECULAR, NONE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, AMBIENT);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, NONE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, NONE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

void drawFaces(const FigureMesh& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.position);
    glNormalPointer(GL_FLOAT, 0, mesh.normal);
    glColorPointer(3, GL_FLOAT, 0, mesh.colour);
    glDrawArrays(GL_QUADS, 0, mesh.faceVertices);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// Every edge of every box, in its part's colour.
void drawWireframe(const FigureMesh& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.corner);
    glColorPointer(3, GL_FLOAT, 0, mesh.cornerColour);
    glDrawElements(GL_LINES, mesh.edgeIndices, GL_UNSIGNED_SHORT, mesh.edge);
    glDisableClientState(GL_COLOR_ARRAY);
}

void drawOutlines(const FigureMesh& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.corner);
    glColor3fv(OUTLINE_COLOUR);
    glDrawElements(GL_LINES, mesh.outlineIndices, GL_UNSIGNED_SHORT, mesh.outline);
}

FigurePalette highlighted(const FigurePalette& base, int part) {
    FigurePalette palette = base;
    for (int c = 0; c < 3; c++) palette.face[part][c] += (HIGHLIGHT_COLOUR[c] - palette.face[part][c]) * HIGHLIGHT_TINT;
    setColour(palette.edge[part], HIGHLIGHT_COLOUR);
    return palette;
}

// One mesh for every figure drawn: 16 KB, kept off the stack, filled anew
// for each.
FigureMesh& meshFor(const Vector& pose, int highlight = -1) {
    static FigureMesh mesh;
    const bool any = highlight >= 0 && highlight < NUM_PARTS;
    buildFigureMesh(pose, eyeInModelFrame(), any ? highlighted(figurePalette(), highlight) : figurePalette(), mesh);
    return mesh;
}

}  // namespace

const FigurePalette& figurePalette() {
    static const FigurePalette palette = makePalette();
    return palette;
}

bool figureTestsDepth(int style) { return style == RENDER_SOLID || style == RENDER_SOLID_OUTLINED; }

void drawFigure(const Vector& pose, int style, int highlight) {
    const FigureMesh& mesh = meshFor(pose, highlight);

    // Everything changed below comes back with the pops at the end.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glMatrixMode(GL_MODELVIEW);

    if (!figureTestsDepth(style)) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glLineWidth(WIREFRAME_WIDTH);
        drawWireframe(mesh);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // The mesh holds only faces turned to the eye; culling drops any that
        // rounding lets through edge-on.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        setUpLighting();
        const bool outlined = style == RENDER_SOLID_OUTLINED;
        if (outlined) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(OFFSET_FACTOR, OFFSET_UNITS);
        }
        drawFaces(mesh);
        if (outlined) {
            glDisable(GL_LIGHTING);
            glLineWidth(OUTLINE_WIDTH);
            drawOutlines(mesh);
        }
    }

    glPopClientAttrib();
    glPopAttrib();
}

void drawFigureGhost(const Vector& pose, int style, const float tint[4]) {
    const FigureMesh& mesh = meshFor(pose);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(tint);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!figureTestsDepth(style)) {
        glLineWidth(WIREFRAME_WIDTH);
        glVertexPointer(3, GL_FLOAT, 0, mesh.corner);
        glDrawElements(GL_LINES, mesh.edgeIndices, GL_UNSIGNED_SHORT, mesh.edge);
    } else {
        // Only the faces turned to the eye: each box shows once, not through itself.
        glVertexPointer(3, GL_FLOAT, 0, mesh.position);
        glDrawArrays(GL_QUADS, 0, mesh.faceVertices);
    }
    glPopClientAttrib();
    glPopAttrib();
}
