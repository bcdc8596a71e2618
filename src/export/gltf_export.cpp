#include "gltf_export.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "figure.h"
#include "figure_mesh.h"
#include "figure_pose.h"
#include "glb_file.h"
#include "joint_rotation.h"
#include "keyframe.h"

namespace {

// glTF's numbers for what a buffer view holds and how an accessor reads it.
const int ARRAY_BUFFER = 34962;
const int ELEMENT_ARRAY_BUFFER = 34963;
const int NO_TARGET = 0;
const int FLOAT = 5126;
const int UNSIGNED_SHORT = 5123;

const int BOX_VERTICES = 24;  // four per face, so that each face has its own normal
const int BOX_INDICES = 36;   // two triangles per face

// Nine significant digits give a single-precision value back exactly, so
// an accessor's min and max are its data's own.
std::string number(float value) {
    char text[32];
    snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string numbers(const float* values, int count) {
    std::string text = "[";
    for (int i = 0; i < count; i++) text += (i ? "," : "") + number(values[i]);
    return text + "]";
}

// A name is plain ASCII here, but quoted as JSON wants all the same.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The colours are given to the graphics library as they are shown; glTF's
// base colour is linear and is shown through the sRGB curve, so the same
// colour on screen is the value taken back through that curve.
float linearFromSrgb(float c) {
    return c <= 0.04045f ? c / 12.92f : static_cast<float>(std::pow((c + 0.055) / 1.055, 2.4));
}

// The binary buffer, its views and the accessors that read them, and the
// JSON that describes them.
class GltfBuffers {
public:
    // A view of `bytes` appended to the buffer, at an offset aligned for any
    // component type; `target` is NO_TARGET for animation data.
    int view(const void* bytes, size_t size, int target) {
        binary.append((4 - binary.size() % 4) % 4, '\0');
        char text[96];
        snprintf(text, sizeof text, "{\"buffer\":0,\"byteOffset\":%zu,\"byteLength\":%zu", binary.size(), size);
        std::string entry = text;
        if (target != NO_TARGET) entry += ",\"target\":" + std::to_string(target);
        views.push_back(entry + "}");
        binary.append(static_cast<const char*>(bytes), size);
        return static_cast<int>(views.size()) - 1;
    }

    // Single-precision elements of `width` components (SCALAR, VEC3, VEC4),
    // with their bounds where glTF asks for them.
    int floats(const std::vector<float>& values, int width, int target, bool bounds) {
        const int view = this->view(values.data(), values.size() * sizeof(float), target);
        static const char* const TYPES[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};
        std::string entry = "{\"bufferView\":" + std::to_string(view) + ",\"componentType\":" + std::to_string(FLOAT) +
                            ",\"count\":" + std::to_string(values.size() / width) + ",\"type\":\"" + TYPES[width] +
                            "\"";
        if (bounds) {
            std::vector<float> lo(values.begin(), values.begin() + width), hi = lo;
            for (size_t i = 0; i < values.size(); i++) {
                lo[i % width] = std::fmin(lo[i % width], values[i]);
                hi[i % width] = std::fmax(hi[i % width], values[i]);
            }
            entry += ",\"min\":" + numbers(lo.data(), width) + ",\"max\":" + numbers(hi.data(), width);
        }
        accessors.push_back(entry + "}");
        return static_cast<int>(accessors.size()) - 1;
    }

    int indices(const std::vector<uint16_t>& values) {
        const int view = this->view(values.data(), values.size() * sizeof(uint16_t), ELEMENT_ARRAY_BUFFER);
        accessors.push_back("{\"bufferView\":" + std::to_string(view) +
                            ",\"componentType\":" + std::to_string(UNSIGNED_SHORT) +
                            ",\"count\":" + std::to_string(values.size()) + ",\"type\":\"SCALAR\"}");
        return static_cast<int>(accessors.size()) - 1;
    }

    std::string binary;
    std::vector<std::string> views, accessors;
};

std::string list(const std::vector<std::string>& entries) {
    std::string text = "[";
    for (size_t i = 0; i < entries.size(); i++) text += (i ? "," : "") + entries[i];
    return text + "]";
}

// glTF's order: x, y, z, w.
void appendRotation(std::vector<float>& out, const Quaternion& q) {
    out.insert(out.end(),
               {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)});
}

// A part's box about its pivot, with a normal per face, wound
// counter-clockwise seen from outside as glTF's front faces are.
std::string boxMesh(GltfBuffers& buffers, FigurePart part) {
    const FigureBox box = figurePartBox(part);
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    for (int f = 0; f < 6; f++) {
        for (int k = 0; k < 4; k++) {
            const int c = BOX_FACES[f][k];
            positions.insert(positions.end(),
                             {c & 1 ? box.hi.x : box.lo.x, c & 2 ? box.hi.y : box.lo.y, c & 4 ? box.hi.z : box.lo.z});
            normals.insert(normals.end(), BOX_FACE_NORMALS[f], BOX_FACE_NORMALS[f] + 3);
        }
        const uint16_t v = static_cast<uint16_t>(4 * f);
        indices.insert(indices.end(), {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)});
    }
    const int position = buffers.floats(positions, 3, ARRAY_BUFFER, true);
    const int normal = buffers.floats(normals, 3, ARRAY_BUFFER, false);
    const int index = buffers.indices(indices);
    return "{\"name\":" + quoted(figurePartName(part)) +
           ",\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(position) +
           ",\"NORMAL\":" + std::to_string(normal) + "},\"indices\":" + std::to_string(index) +
           ",\"material\":" + std::to_string(part) + "}]}";
}

std::string material(FigurePart part) {
    const float* shown = figurePalette().face[part];
    const float colour[4] = {linearFromSrgb(shown[0]), linearFromSrgb(shown[1]), linearFromSrgb(shown[2]), 1.0f};
    return "{\"name\":" + quoted(figurePartName(part)) +
           ",\"pbrMetallicRoughness\":{\"baseColorFactor\":" + numbers(colour, 4) +
           ",\"metallicFactor\":0,\"roughnessFactor\":1}}";
}

bool jointed(FigurePart part) { return figureJoint(part).turns > 0; }

std::string node(FigurePart part, const Vector& firstPose) {
    const FigureJoint& joint = figureJoint(part);
    Point3 at = joint.pivot;
    if (part == PART_TORSO)
        at = {firstPose[ROOT_TRANSLATE_X], firstPose[ROOT_TRANSLATE_Y], firstPose[ROOT_TRANSLATE_Z]};
    const float translation[3] = {at.x, at.y, at.z};
    std::string entry = "{\"name\":" + quoted(figurePartName(part)) + ",\"mesh\":" + std::to_string(part) +
                        ",\"translation\":" + numbers(translation, 3);
    if (jointed(part)) {
        std::vector<float> rotation;
        appendRotation(rotation, jointRotation(part, firstPose));
        entry += ",\"rotation\":" + numbers(rotation.data(), 4);
    }
    std::vector<std::string> children;
    for (int p = 0; p < NUM_PARTS; p++)
        if (figureJoint(static_cast<FigurePart>(p)).parent == part) children.push_back(std::to_string(p));
    if (!children.empty()) entry += ",\"children\":" + list(children);
    return entry + "}";
}

std::string sampler(int input, int output) {
    return "{\"input\":" + std::to_string(input) + ",\"output\":" + std::to_string(output) +
           ",\"interpolation\":\"LINEAR\"}";
}

std::string channel(int sampler, FigurePart part, const char* path) {
    return "{\"sampler\":" + std::to_string(sampler) + ",\"target\":{\"node\":" + std::to_string(part) +
           ",\"path\":\"" + path + "\"}}";
}

// The samples of the root's translation and of each jointed part's rotation.
// A quaternion and its negation are one rotation; each sample takes the one
// nearer the sample before, so that interpolating between them takes the
// short way round, as the pose between two frames does.
std::string animation(GltfBuffers& buffers, const MotionClip& clip) {
    const std::vector<float> times = gltfSampleTimes(clip);
    std::vector<float> translations;
    std::vector<float> rotations[NUM_PARTS];
    Quaternion previous[NUM_PARTS];
    for (size_t s = 0; s < times.size(); s++) {
        // The frames' poses, as clip.pose gives them, and the end's after them.
        const Vector pose = clip.animation.getInterpolatedJointDOFS(times[s]);
        translations.insert(translations.end(),
                            {pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z]});
        for (int p = 0; p < NUM_PARTS; p++) {
            if (!jointed(static_cast<FigurePart>(p))) continue;
            Quaternion q = jointRotation(static_cast<FigurePart>(p), pose);
            if (s > 0 && q.dot(previous[p]) < 0.0) q = q.negated();
            previous[p] = q;
            appendRotation(rotations[p], q);
        }
    }

    const int input = buffers.floats(times, 1, NO_TARGET, true);
    std::vector<std::string> samplers, channels;
    samplers.push_back(sampler(input, buffers.floats(translations, 3, NO_TARGET, false)));
    channels.push_back(channel(0, PART_TORSO, "translation"));
    for (int p = 0; p < NUM_PARTS; p++) {
        if (!jointed(static_cast<FigurePart>(p))) continue;
        samplers.push_back(sampler(input, buffers.floats(rotations[p], 4, NO_TARGET, false)));
        channels.push_back(channel(static_cast<int>(samplers.size()) - 1, static_cast<FigurePart>(p), "rotation"));
    }
    return "{\"name\":\"Quillo\",\"samplers\":" + list(samplers) + ",\"channels\":" + list(channels) + "}";
}

}  // namespace

std::string gltfGenerator() { return std::string("Quillo ") + QUILLO_VERSION; }

std::vector<float> gltfSampleTimes(const MotionClip& clip) {
    std::vector<float> times;
    times.reserve(static_cast<size_t>(clip.frames()) + 1);
    for (long long k = clip.first; k <= clip.last; k++) times.push_back(clip.time(k));
    if (clip.reachesLastFrame() && clip.endTime() > times.back()) times.push_back(clip.endTime());
    return times;
}

std::string figureGltf(const MotionClip& clip) {
    GltfBuffers buffers;
    std::vector<std::string> meshes, materials, nodes;
    const Vector firstPose = clip.pose(clip.first);
    for (int p = 0; p < NUM_PARTS; p++) {
        const FigurePart part = static_cast<FigurePart>(p);
        meshes.push_back(boxMesh(buffers, part));
        materials.push_back(material(part));
        nodes.push_back(node(part, firstPose));
    }
    const std::string animations = "[" + animation(buffers, clip) + "]";

    const std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":" + quoted(gltfGenerator()) +
                             "},\"scene\":0,\"scenes\":[{\"name\":\"Quillo\",\"nodes\":[" + std::to_string(PART_TORSO) +
                             "]}],\"nodes\":" + list(nodes) + ",\"meshes\":" + list(meshes) +
                             ",\"materials\":" + list(materials) + ",\"animations\":" + animations +
                             ",\"accessors\":" + list(buffers.accessors) + ",\"bufferViews\":" + list(buffers.views) +
                             ",\"buffers\":[{\"byteLength\":" + std::to_string((buffers.binary.size() + 3) / 4 * 4) +
                             "}]}";
    return glbFile(json, buffers.binary);
}
