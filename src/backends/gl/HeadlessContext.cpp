/*
 * Opens an OpenGL ES 3 context with no window system behind it and ties its lifetime to one
 * object. Create works through the EGL steps in order: display, configuration, context, make
 * current. Each failing step sets the error text and returns null. The destructor undoes whatever
 * was reached, so it serves half-built objects as well as finished ones.
 */
#include "backends/gl/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Engine::Gl
{

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string& error)
{
    // An extension function, so its address is asked for at run time instead of being linked.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
    {
        error = "EGL has no platform displays (EGL_EXT_platform_base)";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE)
    {
        error = "EGL has no surfaceless display (is Mesa's libgl1-mesa-dri installed?)";
        return nullptr;
    }
    // Owns the display from here on, so the early returns below terminate it through the
    // destructor. The constructor is private, which rules out std::make_unique.
    auto context = std::unique_ptr<HeadlessContext>(new HeadlessContext());
    context->display_ = display;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE ||
        eglChooseConfig(display, configAttributes, &config, 1, &count) == EGL_FALSE || count < 1)
    {
        error = "EGL offers no OpenGL ES 3 configuration";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context->context_ == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context_) == EGL_FALSE)
    {
        error = "EGL cannot make an OpenGL ES 3.0 context current without a surface";
        return nullptr;
    }
    return context;
}

HeadlessContext::~HeadlessContext()
{
    if (display_ == nullptr)
        return;
    // Unbound first: EGL only marks a context that is still current for deletion and keeps it
    // alive until it is released.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr && context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
}

} // namespace Engine::Gl
