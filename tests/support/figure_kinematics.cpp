// Quillo's own forward kinematics of an animation, for the tests that check
// what other programs make of the exported files: for each time asked, the
// pose the frames show there and, from figure_pose's placements alone, each
// part's world position (its pivot, the root translation added), its
// rotation relative to its parent as a quaternion, where the chains end, and
// the start view's camera as a matrix from that world into eye space. JSON
// on standard output.
//
//   figure_kinematics [--size WxH] KEYFRAME_FILE TIME...
//
// A TIME is seconds, or frame:K for the time frame K shows (frameTime(K)).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "animation_document.h"
#include "figure_pose.h"
#include "frame_files.h"
#include "keyframe.h"
#include "keyframe_file.h"
#include "scene_camera.h"

namespace {

struct Rotation3 {
    double r[3][3];  // row, column
};

Rotation3 rotationOf(const Placement& p) {
    Rotation3 m;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) m.r[r][c] = p.m[4 * c + r];
    return m;
}

// parentᵀ · child: the child's rotation in its parent's frame.
Rotation3 relative(const Rotation3& parent, const Rotation3& child) {
    Rotation3 m;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            m.r[r][c] = 0.0;
            for (int k = 0; k < 3; k++) m.r[r][c] += parent.r[k][r] * child.r[k][c];
        }
    return m;
}

// The unit quaternion (x, y, z, w) of a rotation matrix, from its largest
// diagonal term for accuracy.
void quaternionOf(const Rotation3& a, double q[4]) {
    const double(*m)[3] = a.r;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(1.0 + trace);
        q[3] = s / 4.0, q[0] = (m[2][1] - m[1][2]) / s, q[1] = (m[0][2] - m[2][0]) / s, q[2] = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]);
        q[3] = (m[2][1] - m[1][2]) / s, q[0] = s / 4.0, q[1] = (m[0][1] + m[1][0]) / s, q[2] = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]);
        q[3] = (m[0][2] - m[2][0]) / s, q[0] = (m[0][1] + m[1][0]) / s, q[1] = s / 4.0, q[2] = (m[1][2] + m[2][1]) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]);
        q[3] = (m[1][0] - m[0][1]) / s, q[0] = (m[0][2] + m[2][0]) / s, q[1] = (m[1][2] + m[2][1]) / s, q[2] = s / 4.0;
    }
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int i = 0; i < 4; i++) q[i] /= length;
}

// Seventeen significant digits give a double back exactly.
std::string number(double value) {
    char text[40];
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string numbers(const double* values, int count) {
    std::string text = "[";
    for (int i = 0; i < count; i++) text += (i ? "," : "") + number(values[i]);
    return text + "]";
}

std::string point(const Point3& p, const double t[3]) {
    const double at[3] = {p.x + t[0], p.y + t[1], p.z + t[2]};
    return numbers(at, 3);
}

std::string frameJson(const AnimationDocument& animation, float time, int width, int height) {
    const Vector pose = animation.getInterpolatedJointDOFS(time);
    const std::array<Placement, NUM_PARTS> at = figurePlacements(pose);
    const double root[3] = {pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z]};

    double values[NUM_DOFS];
    for (int d = 0; d < NUM_DOFS; d++) values[d] = pose[d];
    std::string json = "{\"time\":" + number(time) + ",\"pose\":" + numbers(values, NUM_DOFS) + ",\"parts\":{";
    for (int p = 0; p < NUM_PARTS; p++) {
        const FigureJoint& joint = figureJoint(static_cast<FigurePart>(p));
        const Rotation3 own = rotationOf(at[p]);
        const Rotation3 local = joint.parent == NUM_PARTS ? own : relative(rotationOf(at[joint.parent]), own);
        double q[4];
        quaternionOf(local, q);
        json += std::string(p ? "," : "") + "\"" + figurePartName(static_cast<FigurePart>(p)) +
                "\":{\"position\":" + point(at[p].apply({0.0f, 0.0f, 0.0f}), root) + ",\"rotation\":" + numbers(q, 4) +
                "}";
    }
    json += "},\"ends\":{";
    for (int e = 0; e < NUM_FIGURE_ENDS; e++) {
        const FigureEnd& end = FIGURE_ENDS[e];
        json += std::string(e ? "," : "") + "\"" + end.name + "\":{\"part\":\"" + figurePartName(end.part) +
                "\",\"position\":" + point(at[end.part].apply(end.at), root) + "}";
    }
    // The view draws the figure's frame, which stands at the root
    // translation; the world of the files has the root translation in it.
    const Matrix4 view = SceneCamera().viewMatrix(pose).translated(-pose[ROOT_TRANSLATE_X], -pose[ROOT_TRANSLATE_Y],
                                                                   -pose[ROOT_TRANSLATE_Z]);
    json += "},\"view\":" + numbers(view.m, 16) +
            ",\"projection\":" + numbers(SceneCamera::projectionMatrix(width, height).m, 16) + "}";
    return json;
}

int usage() {
    fprintf(stderr, "Usage: figure_kinematics [--size WxH] KEYFRAME_FILE TIME...   (TIME: seconds, or frame:K)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 640, height = 480;
    int arg = 1;
    if (arg + 1 < argc && strcmp(argv[arg], "--size") == 0) {
        if (sscanf(argv[arg + 1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) return usage();
        arg += 2;
    }
    if (arg >= argc) return usage();
    AnimationDocument animation([] { return 0.0; });
    const LoadResult loaded = loadKeyframes(argv[arg], animation.keyframes, &animation.maxValidKeyframe);
    if (loaded.kind != LoadResult::Loaded) {
        fprintf(stderr, "figure_kinematics: %s does not load\n", argv[arg]);
        return 1;
    }
    std::string json = "{\"frames\":[";
    for (int i = arg + 1; i < argc; i++) {
        float time = 0.0f;
        if (strncmp(argv[i], "frame:", 6) == 0)
            time = frameTime(atoi(argv[i] + 6));
        else
            time = strtof(argv[i], nullptr);
        json += std::string(i > arg + 1 ? "," : "") + frameJson(animation, time, width, height);
    }
    printf("%s]}\n", json.c_str());
    return 0;
}
