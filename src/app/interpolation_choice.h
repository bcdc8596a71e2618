#ifndef QUILLO_INTERPOLATION_CHOICE_H
#define QUILLO_INTERPOLATION_CHOICE_H

// Keyframe Control's "Interpolation" radio group and "Loop" checkbox: a
// click on either is an edit of the document, one undo step, made after
// playback stops as every edit is. What they show is control_display's.

// "Interpolation": the mode chosen for the keyframe "Keyframe ID:" names.
void interpolationChosen(int);
// "Loop" ticked or cleared.
void loopToggled(int);

#endif
