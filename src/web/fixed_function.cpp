// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// OpenGL's fixed-function pipeline, as far as the renderer uses it, over
// WebGL 1: the matrix stacks are kept here in single precision as OpenGL
// keeps them, and a shader lights each vertex with OpenGL 1.x's equation
// (infinite viewer, one-sided, no attenuation or spotlights), clamps the
// colour and interpolates it across the face. Lights are taken into eye
// space when their position is given, as in OpenGL.
#include <fixed_function.h>

// After fixed_function.h, whose constants of the same names it defines as macros.
#include <GLES2/gl2.h>

#include <cmath>

namespace {

constexpr int lightCount = 8;
constexpr int modelviewDepth = 32;
constexpr int projectionDepth = 2;
constexpr int cubeVertices = 24; // four corners of each of six faces
constexpr int cubeIndices = 36;  // two triangles a face
constexpr GLuint positionLocation = 0;
constexpr GLuint normalLocation = 1;

struct Matrix {
    GLfloat m[16]; // column-major, as OpenGL and WebGL take it
};
constexpr Matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

using Colour = GLfloat[4];

// The locations of the shader's uniforms, each named as in the shader.
struct Uniforms {
    GLint modelView;        // the current modelview matrix, sent with each cube
    GLint projection;       // the current projection matrix, sent as it changes
    GLint lighting;         // GL_LIGHTING
    GLint normalizeNormals; // GL_NORMALIZE
    GLint sceneColour;      // emission plus ambient reflectance times the scene's ambient
    GLint shininess;        // the material's specular exponent
    GLint lightPosition;    // each light's eye-space position
    // Each light's colours times the material's, zero for a light that is off.
    GLint ambientProduct;
    GLint diffuseProduct;
    GLint specularProduct;
};

// The pipeline's state, with OpenGL's initial values.
struct State {
    GLenum matrixMode;                    // the stack matrix calls act on
    Matrix modelview[modelviewDepth];     // the modelview stack
    int modelviewTop;                     // index of its current matrix
    Matrix projection[projectionDepth];   // the projection stack
    int projectionTop;                    // index of its current matrix
    Colour materialAmbient;               // the material's ambient reflectance
    Colour materialDiffuse;               // its diffuse reflectance; its alpha is the faces'
    Colour materialSpecular;              // its specular reflectance
    Colour materialEmission;              // the light it gives off itself
    GLfloat materialShininess;            // its specular exponent
    Colour lightModelAmbient;             // the scene's ambient light
    Colour lightAmbient[lightCount];      // each light's ambient colour
    Colour lightDiffuse[lightCount];      // each light's diffuse colour
    Colour lightSpecular[lightCount];     // each light's specular colour
    GLfloat lightPosition[lightCount][4]; // each light's position in eye space
    bool lightEnabled[lightCount];        // GL_LIGHTi
    bool lighting;                        // GL_LIGHTING
    bool normalizeNormals;                // GL_NORMALIZE
    GLdouble cubeSize;                    // the edge the cube's vertices have, 0 before any
    GLuint positionBuffer;                // the cube's vertex positions
    GLuint normalBuffer;                  // and their normals
    Colour clearColour;                   // glClearColor's
    GLenum depthFunction;                 // glDepthFunc's
    bool depthTest;                       // GL_DEPTH_TEST
    GLint viewport[4];                    // glViewport's rectangle, in the window's pixels
    GLfloat bufferScale[2];               // drawing buffer pixels per window pixel, across and up
    Uniforms uniforms;                    // where the shader takes all this
} state;

const char *const vertexShader = R"(
attribute vec3 position;
attribute vec3 normal;
uniform mat4 modelView;
uniform mat4 projection;
uniform bool lighting;
uniform bool normalizeNormals;
uniform vec4 sceneColour;
uniform float shininess;
uniform vec4 lightPosition[8];
uniform vec4 ambientProduct[8];
uniform vec4 diffuseProduct[8];
uniform vec4 specularProduct[8];
varying vec4 colour;

void main() {
    vec4 eye = modelView * vec4(position, 1.0);
    gl_Position = projection * eye;
    if (!lighting) {
        colour = vec4(1.0);
        return;
    }
    // Without scaling in the subset, the modelview's upper 3x3 is its own
    // inverse transpose.
    vec3 n = (modelView * vec4(normal, 0.0)).xyz;
    if (normalizeNormals) {
        n = normalize(n);
    }
    vec3 lit = sceneColour.rgb;
    for (int i = 0; i < 8; ++i) {
        vec3 l = normalize(lightPosition[i].xyz - lightPosition[i].w * eye.xyz);
        float nl = dot(n, l);
        lit += ambientProduct[i].rgb;
        if (nl > 0.0) {
            float nh = max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
            float highlight = shininess == 0.0 ? 1.0 : pow(nh, shininess);
            lit += nl * diffuseProduct[i].rgb + highlight * specularProduct[i].rgb;
        }
    }
    colour = vec4(clamp(lit, 0.0, 1.0), sceneColour.a);
}
)";

const char *const fragmentShader = R"(
precision mediump float;
varying vec4 colour;

void main() { gl_FragColor = colour; }
)";

void copyColour(Colour &to, const GLfloat *from) {
    for (int i = 0; i < 4; ++i) {
        to[i] = from[i];
    }
}

void setColour(Colour &to, GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    const GLfloat from[] = {red, green, blue, alpha};
    copyColour(to, from);
}

void initialState() {
    state.matrixMode = GL_MODELVIEW;
    state.modelview[0] = identity;
    state.projection[0] = identity;
    setColour(state.materialAmbient, 0.2f, 0.2f, 0.2f, 1.0f);
    setColour(state.materialDiffuse, 0.8f, 0.8f, 0.8f, 1.0f);
    setColour(state.materialSpecular, 0.0f, 0.0f, 0.0f, 1.0f);
    setColour(state.materialEmission, 0.0f, 0.0f, 0.0f, 1.0f);
    setColour(state.lightModelAmbient, 0.2f, 0.2f, 0.2f, 1.0f);
    for (int i = 0; i < lightCount; ++i) {
        // Light 0 alone is white; every light starts directional, along -z.
        const GLfloat initial = i == 0 ? 1.0f : 0.0f;
        setColour(state.lightAmbient[i], 0.0f, 0.0f, 0.0f, 1.0f);
        setColour(state.lightDiffuse[i], initial, initial, initial, 1.0f);
        setColour(state.lightSpecular[i], initial, initial, initial, 1.0f);
        setColour(state.lightPosition[i], 0.0f, 0.0f, 1.0f, 0.0f);
    }
    setColour(state.clearColour, 0.0f, 0.0f, 0.0f, 0.0f);
    state.depthFunction = GL_LESS;
    state.bufferScale[0] = 1.0f;
    state.bufferScale[1] = 1.0f;
}

// The viewport in the drawing buffer's pixels.
void applyViewport() {
    const auto scaled = [](GLint value, GLfloat scale) {
        return static_cast<GLint>(std::lround(static_cast<double>(value) * scale));
    };
    const GLint *v = state.viewport;
    ::glViewport(scaled(v[0], state.bufferScale[0]), scaled(v[1], state.bufferScale[1]),
                 scaled(v[2], state.bufferScale[0]), scaled(v[3], state.bufferScale[1]));
}

GLuint compiledShader(GLenum type, const char *source) {
    const GLuint shader = ::glCreateShader(type);
    ::glShaderSource(shader, 1, &source, nullptr);
    ::glCompileShader(shader);
    return shader;
}

void buildProgram() {
    const GLuint program = ::glCreateProgram();
    ::glAttachShader(program, compiledShader(GL_VERTEX_SHADER, vertexShader));
    ::glAttachShader(program, compiledShader(GL_FRAGMENT_SHADER, fragmentShader));
    ::glBindAttribLocation(program, positionLocation, "position");
    ::glBindAttribLocation(program, normalLocation, "normal");
    ::glLinkProgram(program);
    ::glUseProgram(program);
    Uniforms &u = state.uniforms;
    u.modelView = ::glGetUniformLocation(program, "modelView");
    u.projection = ::glGetUniformLocation(program, "projection");
    u.lighting = ::glGetUniformLocation(program, "lighting");
    u.normalizeNormals = ::glGetUniformLocation(program, "normalizeNormals");
    u.sceneColour = ::glGetUniformLocation(program, "sceneColour");
    u.shininess = ::glGetUniformLocation(program, "shininess");
    u.lightPosition = ::glGetUniformLocation(program, "lightPosition");
    u.ambientProduct = ::glGetUniformLocation(program, "ambientProduct");
    u.diffuseProduct = ::glGetUniformLocation(program, "diffuseProduct");
    u.specularProduct = ::glGetUniformLocation(program, "specularProduct");
}

// The cube's index buffer, and its buffers of positions and normals bound
// to the attributes; they are filled in once the cube's size is known.
void buildCube() {
    GLushort indices[cubeIndices];
    for (int face = 0; face < 6; ++face) {
        const int corners[] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) {
            indices[face * 6 + i] = static_cast<GLushort>(face * 4 + corners[i]);
        }
    }
    GLuint buffers[3];
    ::glGenBuffers(3, buffers);
    ::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    ::glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    state.positionBuffer = buffers[1];
    state.normalBuffer = buffers[2];
    ::glBindBuffer(GL_ARRAY_BUFFER, state.positionBuffer);
    ::glVertexAttribPointer(positionLocation, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    ::glBindBuffer(GL_ARRAY_BUFFER, state.normalBuffer);
    ::glVertexAttribPointer(normalLocation, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    ::glEnableVertexAttribArray(positionLocation);
    ::glEnableVertexAttribArray(normalLocation);
}

// The cube of edge `size` into its buffers: for each axis and sign a face,
// its normal along that axis, its corners at half the edge on it and at each
// pair of signs on the other two axes, in order around the face.
void fillCube(GLdouble size) {
    const auto half = static_cast<GLfloat>(size / 2);
    const GLfloat around[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    GLfloat positions[cubeVertices][3] = {};
    GLfloat normals[cubeVertices][3] = {};
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const GLfloat sign = face % 2 == 0 ? 1.0f : -1.0f;
        for (int corner = 0; corner < 4; ++corner) {
            GLfloat(&position)[3] = positions[face * 4 + corner];
            position[axis] = sign * half;
            position[(axis + 1) % 3] = around[corner][0] * half;
            position[(axis + 2) % 3] = around[corner][1] * half;
            normals[face * 4 + corner][axis] = sign;
        }
    }
    ::glBindBuffer(GL_ARRAY_BUFFER, state.positionBuffer);
    ::glBufferData(GL_ARRAY_BUFFER, sizeof positions, positions, GL_STATIC_DRAW);
    ::glBindBuffer(GL_ARRAY_BUFFER, state.normalBuffer);
    ::glBufferData(GL_ARRAY_BUFFER, sizeof normals, normals, GL_STATIC_DRAW);
    state.cubeSize = size;
}

// The products OpenGL's equation multiplies, for the shader: a light that is
// off, or lighting nothing, adds nothing.
void uploadLighting() {
    GLfloat ambient[lightCount][4] = {};
    GLfloat diffuse[lightCount][4] = {};
    GLfloat specular[lightCount][4] = {};
    for (int i = 0; i < lightCount; ++i) {
        for (int c = 0; state.lightEnabled[i] && c < 4; ++c) {
            ambient[i][c] = state.materialAmbient[c] * state.lightAmbient[i][c];
            diffuse[i][c] = state.materialDiffuse[c] * state.lightDiffuse[i][c];
            specular[i][c] = state.materialSpecular[c] * state.lightSpecular[i][c];
        }
    }
    GLfloat scene[4];
    for (int c = 0; c < 3; ++c) {
        scene[c] =
            state.materialEmission[c] + state.materialAmbient[c] * state.lightModelAmbient[c];
    }
    scene[3] = state.materialDiffuse[3];
    const Uniforms &u = state.uniforms;
    ::glUniform1i(u.lighting, state.lighting ? 1 : 0);
    ::glUniform1i(u.normalizeNormals, state.normalizeNormals ? 1 : 0);
    ::glUniform4fv(u.sceneColour, 1, scene);
    ::glUniform1f(u.shininess, state.materialShininess);
    ::glUniform4fv(u.lightPosition, lightCount, &state.lightPosition[0][0]);
    ::glUniform4fv(u.ambientProduct, lightCount, &ambient[0][0]);
    ::glUniform4fv(u.diffuseProduct, lightCount, &diffuse[0][0]);
    ::glUniform4fv(u.specularProduct, lightCount, &specular[0][0]);
}

Matrix &currentMatrix() {
    if (state.matrixMode == GL_PROJECTION) {
        return state.projection[state.projectionTop];
    }
    return state.modelview[state.modelviewTop];
}

// The projection goes to the shader when it changes, which is seldom; the
// modelview with each cube.
void matrixChanged() {
    if (state.matrixMode == GL_PROJECTION) {
        ::glUniformMatrix4fv(state.uniforms.projection, 1, GL_FALSE, currentMatrix().m);
    }
}

// The current matrix multiplied on the right by `by`, in single precision.
void multiplyBy(const Matrix &by) {
    const Matrix left = currentMatrix();
    Matrix &product = currentMatrix();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            GLfloat sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += left.m[k * 4 + row] * by.m[column * 4 + k];
            }
            product.m[column * 4 + row] = sum;
        }
    }
    matrixChanged();
}

void translateBy(GLfloat x, GLfloat y, GLfloat z) {
    multiplyBy({{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}});
}

// The eye-space position of the light at `position` given now.
void placeLight(GLfloat (&to)[4], const GLfloat *position) {
    const Matrix &m = state.modelview[state.modelviewTop];
    for (int row = 0; row < 4; ++row) {
        to[row] = 0.0f;
        for (int k = 0; k < 4; ++k) {
            to[row] += m.m[k * 4 + row] * position[k];
        }
    }
}

// Sets `cap` on or off; false for a capability WebGL has.
bool setCapability(GLenum cap, bool on) {
    if (cap >= GL_LIGHT0 && cap <= GL_LIGHT7) {
        state.lightEnabled[cap - GL_LIGHT0] = on;
    } else if (cap == GL_LIGHTING) {
        state.lighting = on;
    } else if (cap == GL_NORMALIZE) {
        state.normalizeNormals = on;
    } else if (cap == GL_DEPTH_TEST) {
        state.depthTest = on;
        return false;
    } else {
        return cap == GL_AUTO_NORMAL;
    }
    uploadLighting();
    return true;
}

// The shader, the cube's buffers and WebGL's state, made in the current
// context from the pipeline's state.
void makeInContext() {
    buildProgram();
    buildCube();
    uploadLighting();
    ::glUniformMatrix4fv(state.uniforms.projection, 1, GL_FALSE,
                         state.projection[state.projectionTop].m);
    const Colour &clear = state.clearColour;
    ::glClearColor(clear[0], clear[1], clear[2], clear[3]);
    ::glDepthFunc(state.depthFunction);
    if (state.depthTest) {
        ::glEnable(GL_DEPTH_TEST);
    }
}

} // namespace

namespace fixed_function {

void start() {
    initialState();
    makeInContext();
}

void restart() {
    state.cubeSize = 0.0; // the new buffers are filled at the next cube
    makeInContext();
    applyViewport();
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    setColour(state.clearColour, red, green, blue, alpha);
    ::glClearColor(red, green, blue, alpha);
}

void glClear(GLbitfield mask) { ::glClear(mask); }

void glMaterialfv(GLenum face, GLenum pname, const GLfloat *params) {
    if (face == GL_BACK) {
        return;
    }
    switch (pname) {
    case GL_AMBIENT:
        copyColour(state.materialAmbient, params);
        break;
    case GL_DIFFUSE:
        copyColour(state.materialDiffuse, params);
        break;
    case GL_SPECULAR:
        copyColour(state.materialSpecular, params);
        break;
    case GL_EMISSION:
        copyColour(state.materialEmission, params);
        break;
    case GL_SHININESS:
        state.materialShininess = params[0];
        break;
    default:
        return;
    }
    uploadLighting();
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) { glMaterialfv(face, pname, &param); }

void glLightfv(GLenum light, GLenum pname, const GLfloat *params) {
    if (light < GL_LIGHT0 || light > GL_LIGHT7) {
        return;
    }
    const GLenum i = light - GL_LIGHT0;
    switch (pname) {
    case GL_AMBIENT:
        copyColour(state.lightAmbient[i], params);
        break;
    case GL_DIFFUSE:
        copyColour(state.lightDiffuse[i], params);
        break;
    case GL_SPECULAR:
        copyColour(state.lightSpecular[i], params);
        break;
    case GL_POSITION:
        placeLight(state.lightPosition[i], params);
        break;
    default:
        return;
    }
    uploadLighting();
}

void glEnable(GLenum cap) {
    if (!setCapability(cap, true)) {
        ::glEnable(cap);
    }
}

void glDepthFunc(GLenum func) {
    state.depthFunction = func;
    ::glDepthFunc(func);
}

void glShadeModel(GLenum /*mode*/) {}

void glDrawBuffer(GLenum /*buffer*/) {}

void scaleToDrawingBuffer(GLfloat across, GLfloat up) {
    state.bufferScale[0] = across;
    state.bufferScale[1] = up;
    applyViewport();
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint given[] = {x, y, width, height};
    for (int i = 0; i < 4; ++i) {
        state.viewport[i] = given[i];
    }
    applyViewport();
}

void glMatrixMode(GLenum mode) { state.matrixMode = mode; }

void glLoadIdentity() {
    currentMatrix() = identity;
    matrixChanged();
}

void glPushMatrix() {
    if (state.matrixMode == GL_PROJECTION) {
        if (state.projectionTop + 1 < projectionDepth) {
            state.projection[state.projectionTop + 1] = state.projection[state.projectionTop];
            ++state.projectionTop;
        }
    } else if (state.modelviewTop + 1 < modelviewDepth) {
        state.modelview[state.modelviewTop + 1] = state.modelview[state.modelviewTop];
        ++state.modelviewTop;
    }
}

void glPopMatrix() {
    if (state.matrixMode == GL_PROJECTION) {
        if (state.projectionTop > 0) {
            --state.projectionTop;
            matrixChanged();
        }
    } else if (state.modelviewTop > 0) {
        --state.modelviewTop;
    }
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    translateBy(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { translateBy(x, y, z); }

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    const double length = std::sqrt(double{x} * x + double{y} * y + double{z} * z);
    if (length == 0.0) {
        return;
    }
    const auto ux = static_cast<GLfloat>(x / length);
    const auto uy = static_cast<GLfloat>(y / length);
    const auto uz = static_cast<GLfloat>(z / length);
    const double radians = angle * M_PI / 180.0;
    const auto c = static_cast<GLfloat>(std::cos(radians));
    const auto s = static_cast<GLfloat>(std::sin(radians));
    const GLfloat t = 1.0f - c;
    const Matrix by = {{ux * ux * t + c, uy * ux * t + uz * s, ux * uz * t - uy * s, 0,
                        ux * uy * t - uz * s, uy * uy * t + c, uy * uz * t + ux * s, 0,
                        ux * uz * t + uy * s, uy * uz * t - ux * s, uz * uz * t + c, 0, 0, 0, 0,
                        1}};
    multiplyBy(by);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): GLU's own signature
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double f = 1.0 / std::tan(fovy / 2 * M_PI / 180.0);
    const double depth = zNear - zFar;
    Matrix by = {};
    by.m[0] = static_cast<GLfloat>(f / aspect);
    by.m[5] = static_cast<GLfloat>(f);
    by.m[10] = static_cast<GLfloat>((zFar + zNear) / depth);
    by.m[11] = -1.0f;
    by.m[14] = static_cast<GLfloat>(2 * zFar * zNear / depth);
    multiplyBy(by);
}

void glutSolidCube(GLdouble size) {
    if (size != state.cubeSize) {
        fillCube(size);
    }
    ::glUniformMatrix4fv(state.uniforms.modelView, 1, GL_FALSE,
                         state.modelview[state.modelviewTop].m);
    ::glDrawElements(GL_TRIANGLES, cubeIndices, GL_UNSIGNED_SHORT, nullptr);
}

} // namespace fixed_function
