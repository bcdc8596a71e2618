#include "bvh_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "figure_pose.h"
#include "frame_files.h"
#include "keyframe.h"

namespace {

const char* const POSITION_CHANNELS = "Xposition Yposition Zposition";
const char* const ROTATION_CHANNEL[3] = {"Xrotation", "Yrotation", "Zrotation"};

// A skeleton's joints are the parts that turn; a part that makes no turn of
// its own (the upper beak, the feet) moves with its parent and is no joint.
bool isJoint(FigurePart part) { return figureJoint(part).turns > 0; }

std::string offset(const Point3& at) {
    return "OFFSET " + bvhNumber(at.x) + " " + bvhNumber(at.y) + " " + bvhNumber(at.z);
}

// The joint `part` with every joint and end below it, its lines indented by
// `depth` tabs; each joint also goes onto `order` as it is written, which is
// the order of their channels on a motion line.
void writeJoint(std::string& out, FigurePart part, int depth, std::vector<FigurePart>& order) {
    const std::string indent(depth, '\t'), inner(depth + 1, '\t');
    const FigureJoint& joint = figureJoint(part);
    order.push_back(part);
    out += indent + (part == PART_TORSO ? "ROOT " : "JOINT ") + figurePartName(part) + "\n" + indent + "{\n";
    // The root's offset is 0: its position channels place it.
    out += inner + offset(part == PART_TORSO ? Point3{0.0f, 0.0f, 0.0f} : joint.pivot) + "\n";
    const int channels = joint.turns + (part == PART_TORSO ? 3 : 0);
    out += inner + "CHANNELS " + std::to_string(channels);
    if (part == PART_TORSO) out += std::string(" ") + POSITION_CHANNELS;
    for (int t = 0; t < joint.turns; t++) out += std::string(" ") + ROTATION_CHANNEL[joint.turn[t].axis];
    out += "\n";
    for (int p = 0; p < NUM_PARTS; p++)
        if (figureJoint(static_cast<FigurePart>(p)).parent == part && isJoint(static_cast<FigurePart>(p)))
            writeJoint(out, static_cast<FigurePart>(p), depth + 1, order);
    for (const FigureEnd& end : FIGURE_ENDS) {
        if (end.part != part) continue;
        out += inner + "End Site\n" + inner + "{\n" + inner + "\t" + offset(end.at) + "\n" + inner + "}\n";
    }
    out += indent + "}\n";
}

void writeFrame(std::string& out, const Vector& pose, const std::vector<FigurePart>& joints) {
    out += bvhNumber(pose[ROOT_TRANSLATE_X]) + " " + bvhNumber(pose[ROOT_TRANSLATE_Y]) + " " +
           bvhNumber(pose[ROOT_TRANSLATE_Z]);
    for (FigurePart part : joints) {
        const FigureJoint& joint = figureJoint(part);
        for (int t = 0; t < joint.turns; t++) {
            // The angle as the placement turns by it.
            const float degrees = joint.turn[t].scale * pose[joint.turn[t].dof];
            out += " " + bvhNumber(degrees);
        }
    }
    out += "\n";
}

}  // namespace

std::string bvhNumber(double value) {
    char text[64];
    snprintf(text, sizeof text, "%.6g", value);
    if (strchr(text, 'e')) {
        // Six significant digits written out: as many decimals as it takes
        // below 1, none above 10^6 (no DOF reaches either end, but a file
        // may hold anything).
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        const int decimals = exponent < 0 ? (5 - exponent < 40 ? 5 - exponent : 40) : 0;
        snprintf(text, sizeof text, "%.*f", decimals, value);
        // Trailing zeros say nothing, as %g leaves them out.
        if (decimals > 0) {
            size_t end = strlen(text);
            while (end > 0 && text[end - 1] == '0') text[--end] = '\0';
            if (end > 0 && text[end - 1] == '.') text[--end] = '\0';
        }
    }
    if (strcmp(text, "-0") == 0) return "0";
    return text;
}

std::string figureBvh(const MotionClip& clip) {
    std::string out = "HIERARCHY\n";
    std::vector<FigurePart> joints;
    writeJoint(out, PART_TORSO, 0, joints);

    char header[96];
    snprintf(header, sizeof header, "MOTION\nFrames: %lld\nFrame Time: %s\n", clip.frames(),
             bvhNumber(DUMP_SEC_PER_FRAME).c_str());
    out += header;
    for (long long k = clip.first; k <= clip.last; k++) writeFrame(out, clip.pose(k), joints);
    return out;
}
