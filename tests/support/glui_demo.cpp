// A small program on the control layer alone: control windows with every
// kind of control and a graphics window of its own. It reports on standard
// output what happens, so the real-window tests can check the layer's
// behaviour.

#include <GL/freeglut.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "glui.h"

namespace {

enum ButtonId {
    PRINT_VALUES = 7,
    SET_OUT_OF_RANGE = 8,
    LONG_TASK = 9,
    QUIT = 10,
    PRINT_FROM_OTHER_WINDOW = 11,
    ONE_KEYFRAME = 13,
    STEP_FROM_OTHER_WINDOW = 14
};
const int TIMELINE = 12;

// The timeline's keyframes at first: none at either end, so a click there
// picks a time.
const float TICKS[] = {1.0f, 4.0f, 6.5f};
const float END = 10.0f;

int mainWindow = 0;
float clamped = 0.0f;  // 0 .. 75, clamp
float wrapped = 0.0f;  // -180 .. 180, wrap
int count = 0;         // 0 .. 31, clamp
int choice = 0;
int ticked = 0;
int redisplays = 0;
GLUI* controls = nullptr;
GLUI_StaticText* progress = nullptr;
GLUI_Timeline* timeline = nullptr;

void printValues() {
    std::printf("values clamped=%.3f wrapped=%.3f count=%d choice=%d ticked=%d redisplays=%d\n", clamped, wrapped,
                count, choice, ticked, redisplays);
}

void onInvalidText(GLUI_Spinner* spinner, const char* text) {
    std::printf("invalid %s \"%s\" keeps %.3f\n", spinner->get_label().c_str(), text, spinner->get_float_val());
}

void onChange(int id) { std::printf("changed %d window=%d\n", id, glutGetWindow()); }

void onButton(int id) {
    std::printf("button %d window=%d\n", id, glutGetWindow());
    switch (id) {
    case PRINT_VALUES:
    case PRINT_FROM_OTHER_WINDOW: printValues(); break;
    case SET_OUT_OF_RANGE:
        // sync_live brings these back within the spinners' limits.
        clamped = 200.0f;
        wrapped = 200.0f;
        count = -5;
        choice = 2;
        ticked = 7;
        controls->sync_live();
        printValues();
        break;
    case LONG_TASK: {
        // Runs for about three seconds inside the callback; the text shows
        // the progress meanwhile.
        char text[64];
        for (int i = 1; i <= 100; ++i) {
            std::snprintf(text, sizeof text, "Step %d of 100", i);
            progress->set_text(text);
            usleep(30000);
        }
        std::printf("long task done\n");
        break;
    }
    case STEP_FROM_OTHER_WINDOW: {
        // Moves the spinners' values, the progress text and the playhead as
        // playback and a render would: from outside their windows, which
        // take no input for it.
        static int steps = 0;
        clamped = std::fmod(clamped + 12.5f, 75.0f);
        wrapped = wrapped + 33.25f > 180.0f ? wrapped + 33.25f - 360.0f : wrapped + 33.25f;
        count = (count + 7) % 32;
        controls->sync_live();
        char text[64];
        std::snprintf(text, sizeof text, "Step %d of 100", ++steps);
        progress->set_text(text);
        timeline->set_playhead(std::fmod(timeline->get_playhead() + 2.25f, END));
        std::printf("stepped clamped=%.3f wrapped=%.3f count=%d progress=%d playhead=%.3f\n", clamped, wrapped, count,
                    steps, timeline->get_playhead());
        break;
    }
    case ONE_KEYFRAME: {
        const float only = 0.0f;
        timeline->set_ticks(&only, 1);
        timeline->set_end(0.0f);
        timeline->set_selected(-1);
        timeline->set_playhead(0.0f);
        break;
    }
    case QUIT: std::exit(0);
    }
}

// Reports the pick and shows it as a program would: the playhead moves to the
// time picked, a picked tick becomes the selected one.
void onTimeline(int id) {
    const float time = timeline->get_picked_time();
    switch (timeline->get_pick()) {
    case GLUI_TIMELINE_PICK_TIME:
        std::printf("timeline %d time=%.3f\n", id, time);
        timeline->set_playhead(time);
        break;
    case GLUI_TIMELINE_PICK_TICK:
        std::printf("timeline %d tick=%d time=%.3f\n", id, timeline->get_picked_tick(), time);
        timeline->set_selected(timeline->get_picked_tick());
        timeline->set_playhead(time);
        break;
    case GLUI_TIMELINE_PICK_WHEEL: std::printf("timeline %d wheel=%d\n", id, timeline->get_wheel_steps()); break;
    }
}

void display() {
    ++redisplays;
    glClearColor(0.7f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    const float x = clamped / 75.0f - 0.5f;
    glVertex2f(x - 0.2f, -0.2f);
    glVertex2f(x + 0.2f, -0.2f);
    glVertex2f(x + 0.2f, 0.2f);
    glVertex2f(x - 0.2f, 0.2f);
    glEnd();
    glutSwapBuffers();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(240, 180);
    mainWindow = glutCreateWindow("GLUI demo view");
    glutDisplayFunc(display);
    std::printf("main window %d\n", mainWindow);

    GLUI_Master.set_glutIdleFunc(nullptr);
    controls = GLUI_Master.create_glui("GLUI Demo", 0, 260, 0);

    GLUI_Panel* panel = controls->add_panel("Values", GLUI_PANEL_EMBOSSED);
    GLUI_Spinner* s = controls->add_spinner_to_panel(panel, "clamped:", GLUI_SPINNER_FLOAT, &clamped, 1, onChange);
    s->set_float_limits(0, 75, GLUI_LIMIT_CLAMP);
    s->set_speed(0.1f);
    s = controls->add_spinner_to_panel(panel, "wrapped:", GLUI_SPINNER_FLOAT, &wrapped, 2, onChange);
    s->set_float_limits(-180, 180, GLUI_LIMIT_WRAP);
    s->set_speed(0.1f);
    s = controls->add_spinner_to_panel(panel, "count:", GLUI_SPINNER_INT, &count, 3, onChange);
    s->set_int_limits(0, 31, GLUI_LIMIT_CLAMP);

    panel = controls->add_panel("Choice", GLUI_PANEL_EMBOSSED);
    GLUI_RadioGroup* group = controls->add_radiogroup_to_panel(panel, &choice, 4, onChange);
    controls->add_radiobutton_to_group(group, "First");
    controls->add_radiobutton_to_group(group, "Second");
    controls->add_radiobutton_to_group(group, "Third");
    controls->add_column_to_panel(panel, 1);
    controls->add_statictext_to_panel(panel, "Pick one");

    controls->add_separator();
    panel = controls->add_panel("", GLUI_PANEL_NONE);
    controls->add_button_to_panel(panel, "Print values", PRINT_VALUES, onButton);
    controls->add_button_to_panel(panel, "Set out of range", SET_OUT_OF_RANGE, onButton);
    controls->add_column_to_panel(panel, 0);
    controls->add_button_to_panel(panel, "Long task", LONG_TASK, onButton);
    controls->add_button_to_panel(panel, "Quit", QUIT, onButton);

    controls->add_column(1);
    panel = controls->add_panel("Progress", GLUI_PANEL_EMBOSSED);
    progress = controls->add_statictext_to_panel(panel, "Step 0 of 100");
    // Created last, so it is the last control Tab reaches.
    controls->add_checkbox_to_panel(panel, "Ticked", &ticked, 5, onChange);
    controls->set_main_gfx_window(mainWindow);
    controls->set_invalid_text_func(onInvalidText);

    // A second control window: a click here ends editing in the first.
    GLUI* other = GLUI_Master.create_glui("GLUI Demo Other", 0, 260, 300);
    other->add_button_to_panel(nullptr, "Print", PRINT_FROM_OTHER_WINDOW, onButton);
    other->add_button_to_panel(nullptr, "Step", STEP_FROM_OTHER_WINDOW, onButton);
    other->set_main_gfx_window(mainWindow);

    // A window of its own, so the timeline leaves the others as they were.
    GLUI* track = GLUI_Master.create_glui("GLUI Demo Timeline", 0, 260, 380);
    timeline = track->add_timeline("Timeline", TIMELINE, onTimeline);
    timeline->set_ticks(TICKS, 3);
    timeline->set_end(END);
    track->add_button_to_panel(nullptr, "One keyframe", ONE_KEYFRAME, onButton);
    track->set_main_gfx_window(mainWindow);

    glutMainLoop();
    return 0;
}
