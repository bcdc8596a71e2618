#include "view_scene.h"

#include "application.h"
#include "onion_skin.h"
#include "scene.h"

void drawView(bool onionSkin) {
    const Keyframe& joint = document.joint_ui_data;
    const Vector pose = joint.getDOFVector();
    Scene scene;
    scene.pose = &pose;
    scene.renderStyle = viewSettings.renderStyle;
    scene.showFigure = viewSettings.showFigure != 0;
    scene.camera = viewCamera.camera();
    const bool ghosts = onionSkin && viewSettings.onionSkin && viewSettings.showFigure;
    const OnionGhosts onion =
        ghosts ? onionGhostsAt(document.keyframes, document.maxValidKeyframe, joint.getTime()) : OnionGhosts();
    if (onion.hasBefore) scene.ghostBefore = &onion.before;
    if (onion.hasAfter) scene.ghostAfter = &onion.after;
    drawScene(scene);
}
