/*
 * Gathers the joint record's pose, the view settings and the camera into a Scene on the stack and
 * hands it to drawScene.
 */
#include "view_scene.h"

#include "application.h"
#include "onion_skin.h"
#include "posing.h"
#include "scene.h"

void drawView(bool viewExtras) {
    const Keyframe& joint = document.joint_ui_data;
    const Vector pose = joint.getDOFVector();
    Scene scene;
    scene.pose = &pose;
    scene.renderStyle = viewSettings.renderStyle;
    scene.showFigure = viewSettings.showFigure != 0;
    scene.camera = viewCamera.camera();
    const bool ghosts = viewExtras && viewSettings.onionSkin && viewSettings.showFigure;
    const OnionGhosts onion =
        ghosts ? onionGhostsAt(document.keyframes, document.maxValidKeyframe, joint.getTime()) : OnionGhosts();
    // The scene holds only addresses of the ghosts, as it does of pose, so onion must live until
    // drawScene returns.
    if (onion.hasBefore) scene.ghostBefore = &onion.before;
    if (onion.hasAfter) scene.ghostAfter = &onion.after;
    if (viewExtras) scene.highlightPart = highlightedPart();
    drawScene(scene);
}
