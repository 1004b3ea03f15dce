// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The renderer in a real OpenGL context (Mesa on a private Xvfb): the fixed
// state it sets, the projection it keeps, and the frames it draws.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness/expected.h"
#include "harness/view.h"
#include "private_window.h"
#include "render/render.h"
#include "swarm/swarm.h"

// The test binary is linked with --wrap for these calls: each is recorded while
// `recording` is set and then passed on, and the back buffer is read just
// before every swap, while it still holds the frame. The linker gives the
// wrapped and real functions their reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)
namespace {
// Set only around the one display() call whose calls are compared; set-up calls and other tests
// leave no trace in `calls`.
bool recording = false;
std::vector<std::string> calls;
std::vector<std::uint8_t> frame; // RGB rows, bottom row first

void record(const char *format, ...) __attribute__((format(printf, 1, 2)));
void record(const char *format, ...) {
    if (!recording) {
        return;
    }
    // The longest line is glRotatef with four %a values. A double takes at most 24 characters in
    // that form, so the line needs at most 113 and is not cut short by vsnprintf.
    char line[160];
    va_list args;
    va_start(args, format);
    // The analyzer of clang-tidy 14 takes `args` for uninitialised after va_start.
    std::vsnprintf(line, sizeof line, format, args); // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(args);
    calls.emplace_back(line);
}
} // namespace

extern "C" {
// With --wrap the linker sends calls of glClear to __wrap_glClear, and __real_glClear to the
// library's own function. A wrapper must therefore call the __real_ name: the plain one would lead
// back to itself.
void __real_glClear(GLbitfield mask);
void __real_glLoadIdentity();
void __real_glTranslated(GLdouble x, GLdouble y, GLdouble z);
void __real_glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void __real_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void __real_glPushMatrix();
void __real_glPopMatrix();
void __real_glutSolidCube(double size);
void __real_glutSwapBuffers();

void __wrap_glClear(GLbitfield mask) {
    record("glClear(%#x)", mask);
    __real_glClear(mask);
}
void __wrap_glLoadIdentity() {
    record("glLoadIdentity()");
    __real_glLoadIdentity();
}
void __wrap_glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    // %a writes a floating-point value exactly, in hexadecimal, so comparing two recorded lines
    // compares the arguments without any rounding.
    record("glTranslated(%a, %a, %a)", x, y, z);
    __real_glTranslated(x, y, z);
}
void __wrap_glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    record("glTranslatef(%a, %a, %a)", double{x}, double{y}, double{z});
    __real_glTranslatef(x, y, z);
}
void __wrap_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef(%a, %a, %a, %a)", double{angle}, double{x}, double{y}, double{z});
    __real_glRotatef(angle, x, y, z);
}
void __wrap_glPushMatrix() {
    record("glPushMatrix()");
    __real_glPushMatrix();
}
void __wrap_glPopMatrix() {
    record("glPopMatrix()");
    __real_glPopMatrix();
}
void __wrap_glutSolidCube(double size) {
    record("glutSolidCube(%a)", size);
    __real_glutSolidCube(size);
}
void __wrap_glutSwapBuffers() {
    record("glutSwapBuffers()");
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Three bytes a pixel, sized from the current viewport: 1280 x 1024 gives 3,932,160 bytes.
    // Tests that index the frame must first have called reshape with the size they expect.
    frame.assign(static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]) * 3, 0);
    glReadBuffer(GL_BACK);
    // The default alignment of 4 would pad rows, for example from 9 to 12 bytes at a width of 3.
    // frameAt computes offsets for rows without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    __real_glutSwapBuffers();
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

std::vector<float> getFloats(GLenum name, int count) {
    // Room for a whole matrix, the largest state read here, whatever `count` is. NAN marks what
    // OpenGL did not write: it equals nothing, itself included, so a failed query cannot pass a
    // comparison.
    std::vector<float> values(16, NAN);
    glGetFloatv(name, values.data());
    values.resize(static_cast<size_t>(count));
    return values;
}

std::vector<float> light(GLenum lightName, GLenum name, int count) {
    std::vector<float> values(4, NAN);
    glGetLightfv(lightName, name, values.data());
    values.resize(static_cast<size_t>(count));
    return values;
}

std::vector<float> material(GLenum face, GLenum name, int count) {
    std::vector<float> values(4, NAN);
    glGetMaterialfv(face, name, values.data());
    values.resize(static_cast<size_t>(count));
    return values;
}

// The background as OpenGL's clear colour gives it, red, green, blue, alpha.
std::vector<float> backgroundColour() {
    // Splits 0xRRGGBB into channels and scales each from 0..255 to 0..1; 0x0000FF, for instance,
    // gives 0, 0, 1. Alpha is fixed at 1.
    return {static_cast<float>((expectedBackground >> 16) & 0xFFu) / 255.0f,
            static_cast<float>((expectedBackground >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(expectedBackground & 0xFFu) / 255.0f, 1.0f};
}

GLint getInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// All tests here share one window and one OpenGL context, so state set by one is still there in
// the next. SetUp resets only the modelview matrix and the swarm; each test calls initScene and
// reshape itself where it depends on them.
class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        openPrivateProgramWindow();
        glMatrixMode(GL_MODELVIEW);
        // OpenGL transforms a light position by the modelview matrix current when it is given. A
        // camera translation left by an earlier display() would make light 0 read back as (0, 10,
        // -50) instead of (0, 10, 0).
        glLoadIdentity();
        swarm = SwarmState{};
        // Checked before the test body runs, so that an error reported by TearDown comes from the
        // test and not from opening the window.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

TEST_F(Renderer, InitSceneSetsTheClearColourMaterialAndLights) {
    initScene();
    using V = std::vector<float>;
    const V black = {0, 0, 0, 1};
    const V white = {1, 1, 1, 1};
    const struct {
        const char *what;
        V actual;
        V expected;
    } cases[] = {
        {"clear colour", getFloats(GL_COLOR_CLEAR_VALUE, 4), backgroundColour()},
        {"front diffuse", material(GL_FRONT, GL_DIFFUSE, 4), {0, 1, 0, 1}},
        {"front specular", material(GL_FRONT, GL_SPECULAR, 4), white},
        {"front shininess", material(GL_FRONT, GL_SHININESS, 1), {50}},
        {"front ambient (initial)", material(GL_FRONT, GL_AMBIENT, 4), {0.2f, 0.2f, 0.2f, 1}},
        {"back diffuse (initial)", material(GL_BACK, GL_DIFFUSE, 4), {0.8f, 0.8f, 0.8f, 1}},
        {"light 0 ambient", light(GL_LIGHT0, GL_AMBIENT, 4), {0.5f, 0.5f, 0.5f, 1}},
        {"light 0 diffuse (initial)", light(GL_LIGHT0, GL_DIFFUSE, 4), white},
        {"light 0 specular (initial)", light(GL_LIGHT0, GL_SPECULAR, 4), white},
        {"light 0 position", light(GL_LIGHT0, GL_POSITION, 4), {0, 10, 0, 1}},
        {"light 1 ambient (initial)", light(GL_LIGHT1, GL_AMBIENT, 4), black},
        {"light 1 diffuse (initial)", light(GL_LIGHT1, GL_DIFFUSE, 4), black},
        {"light 1 specular (initial)", light(GL_LIGHT1, GL_SPECULAR, 4), black},
        {"light 1 position", light(GL_LIGHT1, GL_POSITION, 4), {-10, -10, -10, 1}},
        {"light 2 ambient (initial)", light(GL_LIGHT2, GL_AMBIENT, 4), black},
        {"light 2 diffuse (initial)", light(GL_LIGHT2, GL_DIFFUSE, 4), black},
        {"light 2 specular", light(GL_LIGHT2, GL_SPECULAR, 4), white},
        {"light 2 position", light(GL_LIGHT2, GL_POSITION, 4), {0, -10, 10, 1}},
        {"global ambient (initial)", getFloats(GL_LIGHT_MODEL_AMBIENT, 4), {0.2f, 0.2f, 0.2f, 1}},
    };
    // The rows marked "(initial)" hold OpenGL's own defaults. They fail if initScene starts to set
    // a value it is expected to leave alone, such as the back material.
    for (const auto &c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

TEST_F(Renderer, InitSceneEnablesLightingAndDepthAndSetsTheFixedModes) {
    initScene();
    const struct {
        GLenum capability;
        const char *name;
        GLboolean enabled;
    } capabilities[] = {
        {GL_LIGHTING, "GL_LIGHTING", GL_TRUE},
        {GL_LIGHT0, "GL_LIGHT0", GL_TRUE},
        {GL_LIGHT1, "GL_LIGHT1", GL_TRUE},
        {GL_LIGHT2, "GL_LIGHT2", GL_TRUE},
        {GL_LIGHT3, "GL_LIGHT3", GL_FALSE},
        {GL_DEPTH_TEST, "GL_DEPTH_TEST", GL_TRUE},
        {GL_AUTO_NORMAL, "GL_AUTO_NORMAL", GL_TRUE},
        {GL_NORMALIZE, "GL_NORMALIZE", GL_TRUE},
        {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL", GL_FALSE},
        {GL_CULL_FACE, "GL_CULL_FACE", GL_FALSE},
    };
    // The entries with GL_FALSE matter as much as the others: with GL_COLOR_MATERIAL on, for
    // example, the current colour would replace material values set by initScene.
    for (const auto &c : capabilities) {
        EXPECT_EQ(glIsEnabled(c.capability), c.enabled) << c.name;
    }
    EXPECT_EQ(getInteger(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(getInteger(GL_DRAW_BUFFER), GL_BACK);
}

TEST_F(Renderer, ReshapeSetsTheViewportAndA70DegreePerspective) {
    const struct {
        int width;
        int height;
        double aspect;
    } cases[] = {
        {1280, 1024, 1.25}, {640, 480, 640.0 / 480}, {1920, 1080, 1920.0 / 1080}, {1, 1, 1.0},
        {3, 7, 3.0 / 7},    {300, 0, 300.0}, // minimised: height taken as 1
    };
    const double cotangent = viewCotangent();
    const double near = 3.0;
    const double far = 70.0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        glMatrixMode(GL_PROJECTION);
        glTranslatef(1.0f, 2.0f, 3.0f); // whatever was there before is replaced
        reshape(c.width, c.height);

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The viewport keeps the height as given, even 0. Only the aspect ratio takes it as 1,
        // which is why the 300 x 0 case expects 300.
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4),
                  (std::vector<GLint>{0, 0, c.width, c.height}));
        // Later code relies on this: display loads its camera into whichever matrix is current,
        // and would overwrite the projection if that were still selected.
        EXPECT_EQ(getInteger(GL_MATRIX_MODE), GL_MODELVIEW);
        const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(getFloats(GL_MODELVIEW_MATRIX, 16), identity);

        std::vector<double> expected(16, 0.0); // column-major, as OpenGL stores it
        // For 70 degrees the cotangent of the half angle is about 1.428, so at 1280 x 1024 this
        // element is 1.428 / 1.25, about 1.143.
        expected[0] = cotangent / c.aspect;
        expected[5] = cotangent;
        // With near 3 and far 70 this is 73 / -67, about -1.090, and element 14 below is 420 /
        // -67, about -6.269.
        expected[10] = (far + near) / (near - far);
        expected[11] = -1.0;
        expected[14] = 2.0 * far * near / (near - far);
        const std::vector<float> projection = getFloats(GL_PROJECTION_MATRIX, 16);
        // The tolerance is relative to the expected value, so elements expected to be 0 must be
        // exactly 0. The finiteness check catches a division by a zero height.
        for (int k = 0; k < 16; ++k) {
            ASSERT_TRUE(std::isfinite(projection[static_cast<size_t>(k)]));
            EXPECT_NEAR(projection[static_cast<size_t>(k)], expected[static_cast<size_t>(k)],
                        2e-6 * std::fabs(expected[static_cast<size_t>(k)]))
                << "element " << k;
        }
    }
}

// Where the view puts a world point on the 1280 x 1024 window, in pixels from
// the bottom-left corner, as the frame read back is laid out.
struct Pixel {
    double x;
    double y;
};
Pixel project(WorldPoint point) {
    const WindowPoint onWindow = worldToWindow(point.x, point.y);
    return {onWindow.x, expectedWindowHeight - onWindow.y};
}

struct Rgb {
    int r;
    int g;
    int b;

    bool isBackground() const {
        return static_cast<std::uint32_t>(r << 16 | g << 8 | b) == expectedBackground;
    }
};
Rgb frameAt(int x, int y) {
    // Pixel (2, 1) at a width of 1280 starts at byte (1280 + 2) * 3 = 3846. Nothing is checked
    // here: callers first assert the frame's size and keep x and y inside the window.
    const size_t at = (static_cast<size_t>(y) * expectedWindowWidth + static_cast<size_t>(x)) * 3;
    return {frame[at], frame[at + 1], frame[at + 2]};
}

// A known swarm, stored as the model stores it: members spread over the
// view, above and below its middle, with tilts of every size up to the
// largest the model draws. Member 4 lies where single precision rounds.
// Each member's world place is the translation the renderer must give it,
// bit for bit: (x - 60, 40 - y) in single precision.
struct KnownMember {
    float x;
    float y;
    float tiltX;
    float tiltY;
    float tiltZ;
    float placeX;
    float placeY;
};
const KnownMember knownSwarm[SWARM_SIZE] = {
    {22.0f, 36.0f, 0.0f, 29.4903f, 0.0f, -0x1.3p+5f, 0x1p+2f},
    {30.5f, 47.0f, 3.0f, 27.4903f, 1.5f, -0x1.d8p+4f, -0x1.cp+2f},
    {39.0f, 30.0f, 6.0f, 25.4903f, 6.0f, -0x1.5p+4f, 0x1.4p+3f},
    {47.5f, 53.0f, 9.0f, 23.4903f, 13.5f, -0x1.9p+3f, -0x1.ap+3f},
    {56.1f, 24.3f, 12.0f, 21.4903f, 24.0f, -0x1.f3334p+1f, 0x1.f66668p+3f},
    {64.5f, 59.0f, 15.0f, 19.4903f, 7.5f, 0x1.2p+2f, -0x1.3p+4f},
    {73.0f, 18.0f, 18.0f, 17.4903f, 24.0f, 0x1.ap+3f, 0x1.6p+4f},
    {81.5f, 65.0f, 21.0f, 15.4903f, 13.5f, 0x1.58p+4f, -0x1.9p+4f},
    {90.0f, 12.0f, 24.0f, 13.4903f, 6.0f, 0x1.ep+4f, 0x1.cp+4f},
    {98.5f, 71.0f, 27.0f, 11.4903f, 1.5f, 0x1.34p+5f, -0x1.fp+4f},
};

void placeKnownSwarm() {
    for (int i = 0; i < SWARM_SIZE; ++i) {
        swarm.memberX[i] = knownSwarm[i].x;
        swarm.memberY[i] = knownSwarm[i].y;
        swarm.tiltX[i] = knownSwarm[i].tiltX;
        swarm.tiltY[i] = knownSwarm[i].tiltY;
        swarm.tiltZ[i] = knownSwarm[i].tiltZ;
    }
}

TEST_F(Renderer, DisplayDrawsGreenCubesWhereTheProjectionPutsMembersOnBlue) {
    initScene();
    reshape(expectedWindowWidth, expectedWindowHeight);
    placeKnownSwarm();
    const SwarmState before = swarm;
    display();
    EXPECT_EQ(std::memcmp(&swarm, &before, sizeof swarm), 0) << "display changed the swarm";
    ASSERT_EQ(frame.size(), static_cast<size_t>(expectedWindowWidth * expectedWindowHeight * 3));

    // A cube of edge 0.3 spans about 4.4 pixels; tilted, its corners reach
    // at most 0.26 units (3.8 pixels) from its centre.
    const double reach = 6.0;
    std::vector<Pixel> centres;
    for (int i = 0; i < SWARM_SIZE; ++i) {
        centres.push_back(project({knownSwarm[i].placeX, knownSwarm[i].placeY}));
        const Rgb centre =
            frameAt(static_cast<int>(centres.back().x), static_cast<int>(centres.back().y));
        EXPECT_GT(centre.g, 100) << "member " << i;
        EXPECT_GT(centre.g, centre.r) << "member " << i;
        EXPECT_GT(centre.g, centre.b) << "member " << i;
    }
    int strays = 0;
    int covered = 0;
    for (int y = 0; y < expectedWindowHeight; ++y) {
        for (int x = 0; x < expectedWindowWidth; ++x) {
            const Rgb pixel = frameAt(x, y);
            if (pixel.isBackground()) {
                continue;
            }
            ++covered;
            bool nearMember = false;
            for (const Pixel &centre : centres) {
                nearMember |= std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) <= reach;
            }
            strays += !nearMember;
        }
    }
    EXPECT_EQ(strays, 0) << "pixels that are not background, away from every member";
    EXPECT_GE(covered, SWARM_SIZE * 12) << "too few cube pixels";
}

TEST_F(Renderer, FirstFrameBeforeAnyStepIsBackgroundOnly) {
    initScene();
    reshape(expectedWindowWidth, expectedWindowHeight);
    seedSwarm();
    // A member at (0, 0) is drawn at world (-60, 40). From 50 units away the view reaches only
    // about 43.8 units sideways and 35 up, so nothing of it shows.
    display();
    // Every member is still at the pointer frame's origin, beyond the view.
    ASSERT_EQ(frame.size(), static_cast<size_t>(expectedWindowWidth * expectedWindowHeight * 3));
    for (int y = 0; y < expectedWindowHeight; ++y) {
        for (int x = 0; x < expectedWindowWidth; ++x) {
            ASSERT_TRUE(frameAt(x, y).isBackground())
                << "pixel (" << x << ", " << y << ") from the bottom left is not the background";
        }
    }
}

// The frame's calls: the clear, the camera, then each member in turn placed
// where the view puts it, in single precision, tilted about x, then y, then
// z, and drawn as one cube of edge 0.3; then the swap.
TEST_F(Renderer, DisplayIssuesTheCameraThenEachMembersPlacementAndCube) {
    initScene();
    reshape(expectedWindowWidth, expectedWindowHeight);
    placeKnownSwarm();

    char line[160];
    std::snprintf(line, sizeof line, "glTranslated(0x0p+0, 0x0p+0, %a)", -eyeDistance);
    std::vector<std::string> expected = {"glClear(0x4100)", "glLoadIdentity()", line};
    for (const KnownMember &member : knownSwarm) {
        expected.emplace_back("glPushMatrix()");
        std::snprintf(line, sizeof line, "glTranslatef(%a, %a, 0x0p+0)", double{member.placeX},
                      double{member.placeY});
        expected.emplace_back(line);
        std::snprintf(line, sizeof line, "glRotatef(%a, 0x1p+0, 0x0p+0, 0x0p+0)",
                      double{member.tiltX});
        expected.emplace_back(line);
        std::snprintf(line, sizeof line, "glRotatef(%a, 0x0p+0, 0x1p+0, 0x0p+0)",
                      double{member.tiltY});
        expected.emplace_back(line);
        std::snprintf(line, sizeof line, "glRotatef(%a, 0x0p+0, 0x0p+0, 0x1p+0)",
                      double{member.tiltZ});
        expected.emplace_back(line);
        expected.emplace_back("glutSolidCube(0x1.3333333333333p-2)");
        expected.emplace_back("glPopMatrix()");
    }
    expected.emplace_back("glutSwapBuffers()");

    calls.clear();
    recording = true;
    display();
    recording = false;
    EXPECT_EQ(calls, expected);
}

// OpenGL keeps light positions in eye space: lights given again under the
// camera's transform would move.
TEST_F(Renderer, TheLightsStayWhereInitSceneSetThemRelativeToTheEye) {
    initScene();
    const auto positions = [] {
        return std::vector<std::vector<float>>{light(GL_LIGHT0, GL_POSITION, 4),
                                               light(GL_LIGHT1, GL_POSITION, 4),
                                               light(GL_LIGHT2, GL_POSITION, 4)};
    };
    const auto afterInit = positions();
    reshape(expectedWindowWidth, expectedWindowHeight);
    EXPECT_EQ(positions(), afterInit) << "after reshape";
    placeKnownSwarm();
    display();
    display();
    EXPECT_EQ(positions(), afterInit) << "after two frames";
}

} // namespace
