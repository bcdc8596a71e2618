#ifndef QUILLO_KEYFRAME_H
#define QUILLO_KEYFRAME_H

#include <cmath>
#include <cstring>

#include "interpolation_mode.h"
#include "vector.h"

// The meaning of each element of a pose. The beak, elbows and knees come after
// all shoulder and hip angles although each sits in its body part's panel.
enum {
    ROOT_TRANSLATE_X = 0,
    ROOT_TRANSLATE_Y,
    ROOT_TRANSLATE_Z,
    ROOT_ROTATE_X,
    ROOT_ROTATE_Y,
    ROOT_ROTATE_Z,
    HEAD,
    R_SHOULDER_PITCH,
    R_SHOULDER_YAW,
    R_SHOULDER_ROLL,
    L_SHOULDER_PITCH,
    L_SHOULDER_YAW,
    L_SHOULDER_ROLL,
    R_HIP_PITCH,
    R_HIP_YAW,
    R_HIP_ROLL,
    L_HIP_PITCH,
    L_HIP_YAW,
    L_HIP_ROLL,
    BEAK,
    R_ELBOW,
    L_ELBOW,
    R_KNEE,
    L_KNEE,
    NUM_DOFS
};

const int MAX_KEYFRAMES = 32;

// The values of a keyframe, for messages: a DOF index, or KEYFRAME_TIME.
const int KEYFRAME_TIME = NUM_DOFS;

// A value's name as the user knows it: the spinner's label, with the limb.
inline const char* keyframeValueName(int value) {
    static const char* const names[NUM_DOFS + 1] = {
        "translate x",
        "translate y",
        "translate z",
        "rotate x",
        "rotate y",
        "rotate z",
        "head",
        "right shoulder pitch",
        "right shoulder yaw",
        "right shoulder roll",
        "left shoulder pitch",
        "left shoulder yaw",
        "left shoulder roll",
        "right hip pitch",
        "right hip yaw",
        "right hip roll",
        "left hip pitch",
        "left hip yaw",
        "left hip roll",
        "beak",
        "right elbow",
        "left elbow",
        "right knee",
        "left knee",
        "time",
    };
    return value >= 0 && value <= NUM_DOFS ? names[value] : "";
}

// What a keyframe holds, as plain values: the one form in which a keyframe is
// copied, compared, kept in the undo history and read from the keyframe file.
// A snapshot of a whole table is one block that copies without allocating.
struct KeyframeValues {
    int id = 0;
    float time = 0.0f;
    float dofs[NUM_DOFS] = {};
    InterpolationMode mode = InterpolationMode::Smooth;  // of the segment to the next keyframe
};

// Bit for bit: values that were never changed compare equal, and so do two
// NaNs of the same pattern.
inline bool sameBits(const KeyframeValues& a, const KeyframeValues& b) {
    return a.id == b.id && std::memcmp(&a.time, &b.time, sizeof a.time) == 0 &&
           std::memcmp(a.dofs, b.dofs, sizeof a.dofs) == 0 && a.mode == b.mode;
}

// A pose with its ID, its time on the animation's time axis (seconds) and
// the interpolation of the segment that leaves it.
// The address accessors let controls bind to the fields for the whole run;
// assignment copies the pose in place so those addresses stay valid.
class Keyframe {
public:
    Keyframe() : id(0), time(0.0f), dofs(NUM_DOFS), mode(InterpolationMode::Smooth) {}
    virtual ~Keyframe() {}

    Keyframe& operator=(const Keyframe& other) {
        setValues(other.values());
        return *this;
    }

    KeyframeValues values() const {
        KeyframeValues v;
        v.id = id;
        v.time = time;
        for (int d = 0; d < NUM_DOFS; d++) v.dofs[d] = dofs[d];
        v.mode = mode;
        return v;
    }
    // In place: controls bound to the fields stay bound.
    void setValues(const KeyframeValues& v) {
        id = v.id;
        time = v.time;
        for (int d = 0; d < NUM_DOFS; d++) dofs[d] = v.dofs[d];
        mode = v.mode;
    }
    // Keyframes live in the table or as the joint record; they are assigned,
    // never copy-constructed.
    Keyframe(const Keyframe&) = delete;

    int getID() const { return id; }
    void setID(int value) { id = value; }
    float getTime() const { return time; }
    void setTime(float value) { time = value; }
    InterpolationMode getMode() const { return mode; }
    void setMode(InterpolationMode value) { mode = value; }

    float getDOF(int i) const { return dofs[i]; }
    Vector getDOFVector() const { return dofs; }
    void setDOFVector(const Vector& v) { dofs = v; }

    int* getIDPtr() { return &id; }
    float* getTimePtr() { return &time; }
    float* getDOFPtr(int i) { return &dofs[i]; }

    // The first value that is not a finite number (its time, then the DOFs
    // in order), or -1 when every value is finite.
    int firstNonFiniteValue() const {
        if (!std::isfinite(time)) return KEYFRAME_TIME;
        for (int d = 0; d < NUM_DOFS; d++)
            if (!std::isfinite(dofs[d])) return d;
        return -1;
    }

private:
    int id;
    float time;
    Vector dofs;
    InterpolationMode mode;
};

#endif
