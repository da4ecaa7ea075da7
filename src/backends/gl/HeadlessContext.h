#pragma once
// An OpenGL ES 3.0 context without a display: EGL on Mesa's surfaceless platform (the software
// rasteriser when there is no GPU). It draws into frame buffers only, which is all the renderer needs.

#include <memory>
#include <string>

namespace Engine::Gl
{

class HeadlessContext
{
public:
    /// A current context, or null with `error` saying why none could be made.
    static std::unique_ptr<HeadlessContext> Create(std::string& error);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

private:
    HeadlessContext() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
};

} // namespace Engine::Gl
