/*
 * Finds the canvas a graphic belongs to and intersects rays with its rectangle. Both work from the
 * graphic's transform: GetCanvas climbs its parents, while Raycast moves the ray into local space
 * and the hit point back to world space.
 */
#include "platform/ui/Graphic.h"

#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

namespace Engine
{

TARN_DEFINE_TYPE(UIComponent) {}

TARN_DEFINE_TYPE(Graphic)
{
    type.Field("color", &Graphic::color_)
        .Field("raycastTarget", &Graphic::raycastTarget_)
        .Field("rect", &Graphic::rect_);
}

Canvas* Graphic::GetCanvas() const
{
    // The nearest live canvas wins; a disabled one is skipped, so its graphics fall to the next
    // canvas further up.
    for (const Transform* transform = &GetTransform(); transform != nullptr; transform = transform->Parent())
        for (const auto& component : transform->GetSceneObject().Components())
            if (auto* canvas = dynamic_cast<Canvas*>(component.get()))
                if (!canvas->IsDestroyed() && canvas->IsActiveAndEnabled())
                    return canvas;
    return nullptr;
}

bool Graphic::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const
{
    // Solved in local space, where the rectangle is axis-aligned in z = 0.
    const Transform& transform = GetTransform();
    const Matrix4x4 toLocal = transform.WorldToLocalMatrix();
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    if (direction.z == 0)
        return false;
    // Solves origin.z + along * direction.z = 0: a local origin at z = -10 with direction z = 2
    // gives 5. The test below is negated so that NaN is refused as well.
    const float along = -origin.z / direction.z;
    if (!(along >= 0))
        return false;
    const Vector2 local(origin.x + direction.x * along, origin.y + direction.y * along);
    if (!rect_.Contains(local))
        return false;
    point = transform.TransformPoint(Vector3(local.x, local.y, 0));
    // Measured in world space, because `along` counts lengths of the local direction, which the
    // object's scale can change. Both outputs are already written when the range check fails, so
    // callers read them only on true.
    distance = Vector3::Distance(ray.origin, point);
    return distance <= maxDistance;
}

} // namespace Engine
