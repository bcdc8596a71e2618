#ifndef QUILLO_EDIT_RUNS_H
#define QUILLO_EDIT_RUNS_H

// Which edits make one undo step. A press, a click or a value typed is a
// step of its own, however soon it follows the one before; what one press
// goes on to do (an arrow held, a drag) belongs to its step however long it
// lasts; turns of the wheel and Up / Down in a field make one step while they
// follow each other on the same control less than RUN_GAP_SECONDS apart.

// How an edit came about, as the control that made it tells.
enum class EditGesture {
    Own,        // a press, a click, a value typed, a button
    Continued,  // the press of the edit before goes on
    Repeated,   // a notch of the wheel or a key step
};

// A control's edits are told apart from another's by its run number: a joint
// spinner's is its DOF, other controls pick negative numbers of their own.
const int NO_RUN = -1;  // edits that never join another's step

class EditRuns {
public:
    static constexpr double RUN_GAP_SECONDS = 0.7;

    // An edit of `run` made by `gesture` at `now` (seconds on any clock that
    // does not go back): whether it joins the step of the edit before.
    bool joins(int run, EditGesture gesture, double now);
    // Something else happened (undo, a load): the next edit starts a step.
    void reset() { lastRun = NO_RUN; }

private:
    int lastRun = NO_RUN;
    EditGesture lastGesture = EditGesture::Own;
    double lastTime = 0.0;
};

#endif
