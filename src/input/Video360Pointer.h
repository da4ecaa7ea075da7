#pragma once
// Video360Pointer: the virtual pointer of the flat 360-degree video mode. Only one may exist: a
// second one fails in its created step with "Singleton Exception." (logged by the frame loop) and
// leaves the first one in place. It has no behaviour of its own.

#include "input/VirtualPointer.h"

namespace Tarn::Corvale::Input
{

class Video360Pointer : public VirtualPointer
{
    TARN_OBJECT(Video360Pointer, VirtualPointer, "Tarn.Corvale.Input.Video360Pointer")

public:
    /// The single instance while it is present, otherwise null.
    static Video360Pointer* Instance() noexcept;

protected:
    void OnCreate() override;
};

} // namespace Tarn::Corvale::Input
