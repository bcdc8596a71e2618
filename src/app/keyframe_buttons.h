#ifndef QUILLO_KEYFRAME_BUTTONS_H
#define QUILLO_KEYFRAME_BUTTONS_H

// Keyframe Control's buttons that work on the document: each calls it and
// shows the outcome. Load Keyframe stops playback first; Update, Insert and
// Delete Keyframe are refused while it runs.

void loadKeyframeButton(int);
void updateKeyframeButton(int);
void insertKeyframeButton(int);
void deleteKeyframeButton(int);
void loadKeyframesFromFileButton(int);
void saveKeyframesToFileButton(int);
// With unsaved keyframes, Quit and Load Keyframes From File only warn at
// their first press; pressed again while the status line still says so,
// they go ahead.
void quitButton(int);

#endif
