/*
 * Draws coloured and textured vertices with OpenGL 3.3 into a window or one of two square
 * off-window targets. create must succeed first; until then the drawing calls do nothing and the
 * ones with a result report failure. Triangles passed to draw gather in a batch, and the calls
 * that change GL state, read pixels or present flush it first, so that drawing order holds. One
 * shader program, vertex array and vertex buffer stay bound from create to release, and
 * applytarget sets the framebuffer, viewport and coordinate uniforms for the current target.
 */
#include "platform/gldevice.h"

#include "platform/leakpause.h"

// Has to be defined before the GL headers come in, or glext.h declares no prototypes for the newer
// functions.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace omra {

namespace {

const char *vertexsource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texcoord;
uniform vec2 targetsize;
uniform bool flipy;
out vec4 vcolour;
out vec2 vtexcoord;
void main()
{
    vec2 ndc = vec2(position.x / targetsize.x * 2.0 - 1.0, position.y / targetsize.y * 2.0 - 1.0);
    if (flipy)
        ndc.y = -ndc.y;
    gl_Position = vec4(ndc, position.z * 2.0 - 1.0, 1.0);
    vcolour = colour;
    vtexcoord = texcoord;
}
)";

// Stage 0 combines texture and vertex colour by the operation; alpha is always
// texture alpha x vertex alpha. Stage 1 lerps towards the tint by the tint's alpha.
// Fragments of alpha 0 are dropped, as the alpha test against 0 did.
const char *fragmentsource = R"(#version 330 core
in vec4 vcolour;
in vec2 vtexcoord;
uniform sampler2D tex;
uniform bool textured;
uniform int colourop;
uniform vec4 tint;
out vec4 result;
void main()
{
    vec4 t = textured ? texture(tex, vtexcoord) : vec4(1.0);
    vec3 c;
    if (!textured || colourop == 3)
        c = vcolour.rgb;
    else if (colourop == 2)
        c = t.rgb;
    else if (colourop == 7)
        c = min(t.rgb + vcolour.rgb, vec3(1.0));
    else if (colourop == 10)
        c = max(vcolour.rgb - t.rgb, vec3(0.0));
    else
        c = t.rgb * vcolour.rgb;
    float a = t.a * vcolour.a;
    if (a < 0.5 / 255.0)
        discard;
    if (tint.a > 0.0)
        c = mix(c, tint.rgb, tint.a);
    result = vec4(c, a);
}
)";

} // namespace

// Holds the GL names and the device's notion of the current state. The GL objects live in context
// and are void once it is deleted, which is why release zeroes their names.
struct GLDEVICE::IMPL {
    SDL_Window *window = nullptr;
    // Set when create made the window itself; a window passed in stays the caller's and release
    // does not destroy it.
    bool ownwindow = false;
    SDL_GLContext context = nullptr;
    std::string error;
    GLuint program = 0, vao = 0, vbo = 0;
    GLint utargetsize = -1, uflipy = -1, utextured = -1, ucolourop = -1, utint = -1, utex = -1;
    int side = 0;
    // Index 0 is the render target and 1 the offscreen one; applytarget uses the target value
    // itself as the index.
    GLuint fbo[2] = {0, 0};
    // Attached to the render target's framebuffer alone.
    GLuint depth = 0;
    GLTEXTURE targets[2];
    int target = TARGET_RENDER;
    // The size of the coordinate space for drawing to the window, which may differ from the
    // window's own size. Both stay at least 1 because the shader and setclip divide by them.
    int backwidth = 1, backheight = 1;
    // Bytes of storage the vertex buffer has now; it grows when a draw needs more and does not
    // shrink.
    size_t vbocapacity = 0;

    // Triangles drawn one after another with the same texture, colour operation, tint and
    // blending wait here and go to the driver in one call: a software rasteriser pays a good
    // deal per call, and a field frame draws each tile on its own. Anything else that touches
    // the device sends them first, so they land exactly as separate calls would.
    struct BATCH {
        std::vector<GLVERTEX> vertices;
        GLuint texture = 0;
        int colourop = 0;
        uint32_t tint = 0;
        int blend = 0;
    } batch;
    // The batch is sent before a draw would take it past this many vertices. One draw that is
    // larger by itself still goes in whole, into an empty batch.
    static constexpr size_t BATCHVERTICES = 1 << 16;

    // Must run before a change to the target, clip, back buffer size or a texture, because the
    // waiting vertices were meant for the state as it was. Clearing the vector keeps its memory
    // for the next batch.
    void flush()
    {
        if (batch.vertices.empty())
            return;
        send(GL_TRIANGLES, batch.vertices.data(), int(batch.vertices.size()), batch.texture, batch.colourop,
             batch.tint, batch.blend);
        batch.vertices.clear();
    }

    // Uploads the vertices, sets texture, uniforms and blending, and draws. It sets these afresh
    // on each call and so relies on nothing from the previous draw, but it does need the program
    // and vertex array that create bound.
    void send(GLenum mode, const GLVERTEX *vertices, int count, GLuint texture, int colourop, uint32_t tint,
              int blend)
    {
        size_t bytes = size_t(count) * sizeof(GLVERTEX);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > vbocapacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
            vbocapacity = bytes;
        } else {
            // Overwrites the buffer from its start. GL keeps earlier draws as if they had already
            // read the old contents.
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Texture name 0 means untextured: the shader then takes the vertex colour alone.
        glUniform1i(utextured, texture ? 1 : 0);
        glUniform1i(ucolourop, colourop);
        // The tint is 0xAARRGGBB, with alpha as its strength: 0x80FF0000 moves the colour about
        // half way (128/255) to red. An alpha of 0 leaves it unchanged.
        if (tint)
            glUniform4f(utint, ((tint >> 16) & 255) / 255.0f, ((tint >> 8) & 255) / 255.0f, (tint & 255) / 255.0f,
                        (tint >> 24) / 255.0f);
        else
            glUniform4f(utint, 0, 0, 0, 0);
        switch (blend) {
        case BLEND_ADD:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BLEND_SUBTRACT:
            // The result is what is there minus source x alpha: 0.8 with a source of 0.5 at alpha
            // 0.4 gives 0.6. The equation persists in GL, so the other cases have to set theirs
            // back.
            glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        default:
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        glDrawArrays(mode, 0, count);
    }

    // Returns 0 on failure, with the driver's log left in error.
    GLuint compile(GLenum kind, const char *source)
    {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {0};
            // The length passed is one short of the zeroed array, so the log stays terminated.
            glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
            error = std::string("shader: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    // Brings GL in line with target. It sets uniforms, so the program must be current. Other
    // methods also call it after binding a framebuffer for reading, to put the drawing state back.
    void applytarget()
    {
        if (target == TARGET_WINDOW) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            glViewport(0, 0, w, h);
            // The viewport covers the real window while coordinates stay in back buffer pixels, so
            // the picture is stretched: with a back buffer 640 wide in a window 1280 wide, x = 320
            // lands on pixel 640.
            glUniform2f(utargetsize, float(backwidth), float(backheight));
            glUniform1i(uflipy, 1);
            glEnable(GL_DEPTH_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo[target]);
            glViewport(0, 0, side, side);
            glUniform2f(utargetsize, float(side), float(side));
            // Without the flip, y = 0 lands in the texture's first row, so texture coordinate v =
            // 0 and readpixels both start at the top of the picture.
            glUniform1i(uflipy, 0);
            // The offscreen target has no depth surface.
            if (target == TARGET_RENDER)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
        }
    }
};

GLDEVICE::GLDEVICE() : impl(std::make_unique<IMPL>()) {}

GLDEVICE::~GLDEVICE()
{
    release();
}

bool GLDEVICE::ready() const
{
    return impl->context != nullptr;
}

// The pointer leads into the stored string and may go stale when another error is stored. A later
// success does not clear the text.
const char *GLDEVICE::lasterror() const
{
    return impl->error.c_str();
}

// Builds the device from scratch, releasing what an earlier create left. A null window makes a
// small hidden one, enough for work in the off-window targets. A failure after the window is set
// goes through release, which leaves error in place for lasterror.
bool GLDEVICE::create(SDL_Window *window)
{
    OMRA_LEAKPAUSE;
    release();
    IMPL &m = *impl;
#if defined(__SANITIZE_ADDRESS__)
    // The software renderer's worker threads allocate outside the paused recording.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m.error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it makes the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (!window) {
        window = SDL_CreateWindow("omra", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            m.error = std::string("window: ") + SDL_GetError();
            return false;
        }
        m.ownwindow = true;
    }
    m.window = window;
    m.context = SDL_GL_CreateContext(window);
    if (!m.context) {
        m.error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        release();
        return false;
    }
    SDL_GL_MakeCurrent(window, m.context);
    // present does not wait for the display's refresh; pacing is left to the caller.
    SDL_GL_SetSwapInterval(0);

    GLuint vs = m.compile(GL_VERTEX_SHADER, vertexsource);
    GLuint fs = m.compile(GL_FRAGMENT_SHADER, fragmentsource);
    // release deletes the context, and a shader that did compile goes with it.
    if (!vs || !fs) {
        release();
        return false;
    }
    m.program = glCreateProgram();
    glAttachShader(m.program, vs);
    glAttachShader(m.program, fs);
    glLinkProgram(m.program);
    // The shaders are attached to the program, so this only marks them; GL drops them along with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        m.error = "shader program did not link";
        release();
        return false;
    }
    // Stays current from here on, since send and applytarget set uniforms without selecting a
    // program.
    glUseProgram(m.program);
    m.utargetsize = glGetUniformLocation(m.program, "targetsize");
    m.uflipy = glGetUniformLocation(m.program, "flipy");
    m.utextured = glGetUniformLocation(m.program, "textured");
    m.ucolourop = glGetUniformLocation(m.program, "colourop");
    m.utint = glGetUniformLocation(m.program, "tint");
    m.utex = glGetUniformLocation(m.program, "tex");
    // The sampler reads texture unit 0, the unit send binds to.
    glUniform1i(m.utex, 0);

    glGenVertexArrays(1, &m.vao);
    // The core profile refuses to draw without a vertex array. It records the layout below
    // together with the buffer bound at that moment, so the buffer must be bound before the
    // pointers are set.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GLVERTEX), (void *)offsetof(GLVERTEX, x));
    glEnableVertexAttribArray(1);
    // 0xAARRGGBB in memory is B, G, R, A.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GLVERTEX),
                          (void *)offsetof(GLVERTEX, colour));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GLVERTEX), (void *)offsetof(GLVERTEX, u));

    // Equal depth passes, so of two shapes at the same depth the later one covers the earlier.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // Coordinates start out as window pixels; setbackbuffer gives them another size.
    m.backwidth = w > 0 ? w : 1;
    m.backheight = h > 0 ? h : 1;
    m.target = TARGET_WINDOW;
    m.applytarget();
    return true;
}

// Undoes create in reverse and may be called at any stage, including on a device that was not
// created. The GL objects must go while the context exists, since releasetargets does nothing once
// it is gone.
void GLDEVICE::release()
{
    OMRA_LEAKPAUSE;
    IMPL &m = *impl;
    if (m.context) {
        SDL_GL_MakeCurrent(m.window, m.context);
        m.flush();
        releasetargets();
        if (m.vbo)
            glDeleteBuffers(1, &m.vbo);
        if (m.vao)
            glDeleteVertexArrays(1, &m.vao);
        if (m.program)
            glDeleteProgram(m.program);
        SDL_GL_DeleteContext(m.context);
    }
    m.vbo = m.vao = m.program = 0;
    // The next buffer starts without storage; a stale capacity would make send write into it with
    // glBufferSubData before any was allocated.
    m.vbocapacity = 0;
    m.context = nullptr;
    // The window goes after the context that draws to it.
    if (m.ownwindow && m.window)
        SDL_DestroyWindow(m.window);
    m.ownwindow = false;
    m.window = nullptr;
}

// Returns a handle with id 0 on failure; otherwise the caller gives it back through freetexture.
// Null pixels make a texture cleared to zero. The new texture stays bound to unit 0, which
// maketargets relies on.
GLTEXTURE GLDEVICE::maketexture(int width, int height, const uint32_t *pixels)
{
    OMRA_LEAKPAUSE;
    GLTEXTURE t;
    if (!ready() || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return t;
    impl->flush();
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // This pair of format and type reads each 32-bit value as 0xAARRGGBB whatever the machine's
    // byte order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t.id);
        return GLTEXTURE();
    }
    if (!pixels) {
        // Cleared by the renderer rather than sent as a zeroed copy: for the render targets
        // that copy is megabytes made, converted and written at start-up.
        GLint bound = 0;
        // Remembered and bound again below, so that the current target outlives the detour through
        // a temporary framebuffer.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
        // A clip rectangle would limit the clear to a part of the texture, so it is lifted for the
        // moment and then put back.
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        glDeleteFramebuffers(1, &fbo);
    }
    t.width = width;
    t.height = height;
    return t;
}

// The waiting batch may still name this texture, so it is drawn before the deletion. Without a
// context only the handle is reset, the texture having gone with the context.
void GLDEVICE::freetexture(GLTEXTURE &texture)
{
    OMRA_LEAKPAUSE;
    if (ready())
        impl->flush();
    if (texture.id && ready())
        glDeleteTextures(1, &texture.id);
    texture = GLTEXTURE();
}

// Makes both targets as side x side textures with a framebuffer each, replacing earlier ones, and
// selects the render target. If either fails, both are released and drawing goes to the window.
bool GLDEVICE::maketargets(int side)
{
    OMRA_LEAKPAUSE;
    IMPL &m = *impl;
    if (!ready() || side <= 0)
        return false;
    m.flush();
    releasetargets();
    // Set after releasetargets, which resets it to 0.
    m.side = side;
    for (int i = 0; i < 2; i++) {
        m.targets[i] = maketexture(side, side, nullptr);
        if (!m.targets[i].id) {
            releasetargets();
            return false;
        }
        // The targets have no alpha of their own: sampled, they read as opaque.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        glGenFramebuffers(1, &m.fbo[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, m.fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.targets[i].id, 0);
        // Only the first target gets a depth buffer; applytarget switches the depth test off for
        // the other.
        if (i == 0) {
            glGenRenderbuffers(1, &m.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, side, side);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            m.error = "render target incomplete";
            releasetargets();
            return false;
        }
    }
    m.target = TARGET_RENDER;
    m.applytarget();
    return true;
}

// Needs a live context. Handles given out earlier by rendertexture and offscreentexture are void
// afterwards.
void GLDEVICE::releasetargets()
{
    OMRA_LEAKPAUSE;
    IMPL &m = *impl;
    if (!ready())
        return;
    m.flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 2; i++) {
        if (m.fbo[i])
            glDeleteFramebuffers(1, &m.fbo[i]);
        m.fbo[i] = 0;
        freetexture(m.targets[i]);
    }
    if (m.depth)
        glDeleteRenderbuffers(1, &m.depth);
    m.depth = 0;
    m.side = 0;
    // The current target has just been deleted, so drawing falls back to the window.
    if (m.target != TARGET_WINDOW) {
        m.target = TARGET_WINDOW;
        m.applytarget();
    }
}

// Stays 0 while there are no targets.
int GLDEVICE::side() const
{
    return impl->side;
}

// Gives a copy of the handle, not ownership: it holds until the targets are released or made
// again, and its id is 0 when there are none.
GLTEXTURE GLDEVICE::rendertexture() const
{
    return impl->targets[0];
}

GLTEXTURE GLDEVICE::offscreentexture() const
{
    return impl->targets[1];
}

// Sets the coordinate space for the window. Waiting triangles were placed in the old one, so they
// go first. With another target selected the new size is just stored, and applytarget picks it up
// when the window is selected again.
void GLDEVICE::setbackbuffer(int width, int height)
{
    OMRA_LEAKPAUSE;
    if (ready())
        impl->flush();
    impl->backwidth = width > 0 ? width : 1;
    impl->backheight = height > 0 ? height : 1;
    if (ready() && impl->target == TARGET_WINDOW)
        impl->applytarget();
}

void GLDEVICE::settarget(int target)
{
    OMRA_LEAKPAUSE;
    IMPL &m = *impl;
    if (!ready())
        return;
    m.flush();
    // A target that has not been made is replaced by the window; target() then reports the window
    // too.
    if (target != TARGET_WINDOW && !m.fbo[target == TARGET_OFFSCREEN ? 1 : 0])
        target = TARGET_WINDOW;
    m.target = target;
    m.applytarget();
}

int GLDEVICE::target() const
{
    return impl->target;
}

// Fills the current target. GL limits a clear to the scissor rectangle, so an active clip from
// setclip confines this as well.
void GLDEVICE::clear(uint32_t argb, bool depth)
{
    OMRA_LEAKPAUSE;
    if (!ready())
        return;
    impl->flush();
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                 (argb >> 24) / 255.0f);
    glClearDepth(1.0);
    // GL skips the depth clear when depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

// Takes the rectangle in the current target's coordinates and converts it once, here. It is not
// recomputed when the target or the back buffer size changes, so set it again after either.
void GLDEVICE::setclip(bool on, int x, int y, int width, int height)
{
    OMRA_LEAKPAUSE;
    if (!ready())
        return;
    impl->flush();
    // Off, or a negative size, which GL would reject, lifts the clip. A size of 0 keeps it on and
    // hides everything.
    if (!on || width < 0 || height < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    if (impl->target == TARGET_WINDOW) {
        // The window's rows run bottom up and its back buffer is stretched over it.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(impl->window, &w, &h);
        double sx = double(w) / impl->backwidth, sy = double(h) / impl->backheight;
        // With a 640 x 480 back buffer in a 1280 x 960 window, the rectangle 10, 20, 100 x 50
        // becomes x = 20, y = 960 - 70 * 2 = 820, 200 x 100.
        glScissor(int(x * sx), int(h - (y + height) * sy), int(width * sx), int(height * sy));
    } else {
        // These targets hold their top row first, so nothing is turned over.
        glScissor(x, y, width, height);
    }
}

// Copies triangles into the batch, so the caller may reuse its array at once. Their count should
// be a multiple of three: draws are joined end to end, and a leftover vertex would form a triangle
// with the next draw's first ones.
void GLDEVICE::draw(int prim, const GLVERTEX *vertices, int count, const GLTEXTURE &texture, int colourop,
                    uint32_t tint, int blend)
{
    OMRA_LEAKPAUSE;
    IMPL &m = *impl;
    if (!ready() || count <= 0 || !vertices)
        return;
    // Lines and fans go out directly, after what was waiting. Two fans joined in one call would
    // become a single fan.
    if (prim != PRIM_TRIANGLES) {
        m.flush();
        m.send(prim == PRIM_LINES ? GL_LINES : GL_TRIANGLE_FAN, vertices, count, texture.id, colourop, tint, blend);
        return;
    }
    IMPL::BATCH &b = m.batch;
    // A draw joins the batch only when all four settings match and the limit holds: 65530 waiting
    // vertices take 6 more, but 9 more send them first.
    if (!b.vertices.empty() && (b.texture != texture.id || b.colourop != colourop || b.tint != tint ||
                                b.blend != blend || b.vertices.size() + size_t(count) > IMPL::BATCHVERTICES))
        m.flush();
    b.texture = texture.id;
    b.colourop = colourop;
    b.tint = tint;
    b.blend = blend;
    b.vertices.insert(b.vertices.end(), vertices, vertices + count);
}

// Copies a rectangle of an off-window target into out, which must hold width x height values, top
// row first. Any target other than the offscreen one reads the render target; the window is read
// by readwindow. Rectangles reaching outside the target are refused. The alpha is the stored one,
// since the swizzle to opaque applies to sampling alone.
bool GLDEVICE::readpixels(int target, int x, int y, int width, int height, uint32_t *out)
{
    OMRA_LEAKPAUSE;
    IMPL &m = *impl;
    if (ready())
        m.flush();
    int i = target == TARGET_OFFSCREEN ? 1 : 0;
    if (!ready() || !m.fbo[i] || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > m.side ||
        y + height > m.side)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo[i]);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
    // The read framebuffer was changed above; this binds the current target for reading and
    // drawing again.
    m.applytarget();
    return glGetError() == GL_NO_ERROR;
}

// Shows what was drawn to the window. The off-window targets are not copied there, so the caller
// has to draw their textures to the window first.
void GLDEVICE::present()
{
    OMRA_LEAKPAUSE;
    if (!ready())
        return;
    impl->flush();
    SDL_GL_SwapWindow(impl->window);
}

} // namespace omra

namespace omra {

// Reads the window's back buffer at its real size, which may differ from the back buffer size set.
// Call it before present, since a swap leaves the back buffer's contents undefined. width and
// height are written even when the size turns out empty and the result is false.
bool GLDEVICE::readwindow(std::vector<uint32_t> &pixels, int &width, int &height)
{
    OMRA_LEAKPAUSE;
    if (!ready())
        return false;
    impl->flush();
    SDL_GL_GetDrawableSize(impl->window, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uint32_t> rows(size_t(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The read buffer is a setting of the bound framebuffer, so this follows the bind.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    impl->applytarget();
    // The window's rows run bottom up.
    pixels.resize(rows.size());
    // Copies the rows in reverse: with a height of 3, output row 0 comes from row 2.
    for (int y = 0; y < height; y++)
        std::memcpy(&pixels[size_t(y) * width], &rows[size_t(height - 1 - y) * width], size_t(width) * 4);
    return glGetError() == GL_NO_ERROR;
}

// Takes the desktop's resolution rather than changing the display mode. The back buffer size stays
// the same, so the picture is stretched over the new area once applytarget next sets the viewport
// for the window.
void GLDEVICE::setfullscreen(bool on)
{
    OMRA_LEAKPAUSE;
    if (impl->window)
        SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace omra
