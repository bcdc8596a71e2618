#ifndef QUILLO_FIGURE_H
#define QUILLO_FIGURE_H

// The articulated figure, drawn with the fixed-function pipeline. Where each
// part lies for a pose is figure_pose's business; this is how it looks.

#include "figure_mesh.h"
#include "vector.h"
#include "view_settings.h"  // the render styles

// Draws the figure in a pose of NUM_DOFS values, with the torso's centre at
// the origin of the current model-view frame; the pose's root translation is
// the caller's to apply, its root rotation is applied here. The light is fixed
// to the eye and faces turned away from the eye are left out, so the
// projection matrix must hold the projection alone and the model-view matrix
// be affine (translations, rotations, scales). Any style other than Solid or
// Solid w/ outlines draws a wireframe. Every piece of GL state it changes is
// as it was when it returns. `highlight`, a FigurePart, is drawn in a
// colour of its own, for the view to show the part under the pointer; -1
// for none.
void drawFigure(const Vector& pose, int style, int highlight = -1);

// Draws the figure in a pose as a ghost, placed as drawFigure places it: in
// one colour, `tint` (red, green, blue and opacity), unlit and blended over
// what is drawn, as lines in Wireframe and as faces in the solid styles. It
// neither tests nor writes depth, so whatever is drawn after it covers it.
// Every piece of GL state it changes is as it was when it returns.
void drawFigureGhost(const Vector& pose, int style, const float tint[4]);

// The figure's colours: each part's faces in the solid styles, before the
// light shades them, and its edges in Wireframe. Red, green and blue from 0
// to 1, as the drawing gives them to the graphics library.
const FigurePalette& figurePalette();

// Whether that style tests depth. The solid styles test against what the
// depth buffer holds, so it must have been cleared before drawFigure.
bool figureTestsDepth(int style);

#endif
