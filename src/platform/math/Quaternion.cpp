#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>
#include <utility>

namespace Engine
{

namespace
{

// The public type is float; the conversions and decompositions run in double so that results near the
// poles, near opposite directions and for tiny angles keep full float precision.
struct DQuat
{
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};

struct DVec
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// Shorter vectors have no usable direction (the same limit as Vector3::Normalized).
constexpr double kMinDirectionLength = 1e-5;

DQuat ToDouble(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}

Quaternion ToFloat(const DQuat& q)
{
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

DVec ToDouble(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

double DotD(const DVec& a, const DVec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVec CrossD(const DVec& a, const DVec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const DVec& v)
{
    return std::sqrt(DotD(v, v));
}

DVec Scaled(const DVec& v, double s)
{
    return {v.x * s, v.y * s, v.z * s};
}

double Norm(const DQuat& q)
{
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Unit length; the identity when the norm is zero (or not finite).
DQuat Unit(const DQuat& q)
{
    const double norm = Norm(q);
    if (!(norm > 0.0) || !std::isfinite(norm))
    {
        return {};
    }
    return {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
}

DQuat Conjugate(const DQuat& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

DQuat Multiply(const DQuat& a, const DQuat& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Degrees wrapped into [0, 360) after the conversion to float, which may round 359.99999999 up to 360.
float WrapDegrees(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
    {
        wrapped += 360.0;
    }
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f || result == 0.0f ? 0.0f : result; // also turns -0 into 0
}

// Shepperd's method: pick the largest of w, x, y, z to divide by, so no branch loses precision.
DQuat FromMatrix(const DVec& right, const DVec& up, const DVec& forward)
{
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    DQuat q;
    if (trace > 0.0)
    {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return Unit(q);
}

DQuat SlerpDouble(const Quaternion& from, const Quaternion& to, double t)
{
    const DQuat a = Unit(ToDouble(from));
    DQuat b = Unit(ToDouble(to));
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0)
    {
        b = {-b.x, -b.y, -b.z, -b.w}; // the shorter arc
    }
    // Half the angle between a and b from chord lengths, accurate for tiny and large angles alike.
    const DQuat diff{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    const DQuat sum{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    const double theta = 2.0 * std::atan2(Norm(diff), Norm(sum));
    const double sinTheta = std::sin(theta);
    double wa = 1.0 - t;
    double wb = t;
    if (sinTheta > 1e-9)
    {
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Unit({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

// The sine and cosine of a half angle. Most rotations leave one or two axes at zero, whose sine and
// cosine are exact (sin(+-0) = +-0, cos(+-0) = 1), so those skip the library calls with the same bits.
std::pair<double, double> HalfAngleSinCos(double half)
{
    if (half == 0.0)
    {
        return {half, 1.0};
    }
    return {std::sin(half), std::cos(half)};
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z)
{
    // AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward), multiplied out.
    const double hx = x * RadiansPerDegree * 0.5, hy = y * RadiansPerDegree * 0.5, hz = z * RadiansPerDegree * 0.5;
    const auto [sx, cx] = HalfAngleSinCos(hx);
    const auto [sy, cy] = HalfAngleSinCos(hy);
    const auto [sz, cz] = HalfAngleSinCos(hz);
    return ToFloat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                    cy * cx * cz + sy * sx * sz});
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis)
{
    const DVec a = ToDouble(axis);
    const double length = Length(a);
    if (!(length > 0.0))
    {
        return Identity();
    }
    const double half = angle * RadiansPerDegree * 0.5;
    const double s = std::sin(half) / length;
    return ToFloat({a.x * s, a.y * s, a.z * s, std::cos(half)});
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    const DVec f = ToDouble(from), t = ToDouble(to);
    const double fromLength = Length(f), toLength = Length(t);
    if (fromLength <= kMinDirectionLength || toLength <= kMinDirectionLength)
    {
        return Identity();
    }
    const DVec fn = Scaled(f, 1.0 / fromLength), tn = Scaled(t, 1.0 / toLength);
    const double dot = DotD(fn, tn);
    const DVec cross = CrossD(fn, tn);
    if (dot < 0.0 && Length(cross) < 1e-9)
    {
        // Opposite: any perpendicular axis is a shortest rotation; take the one nearest to Up.
        DVec axis{-fn.x * fn.y, 1.0 - fn.y * fn.y, -fn.z * fn.y};
        if (Length(axis) < 1e-6)
        {
            axis = {1.0 - fn.x * fn.x, -fn.y * fn.x, -fn.z * fn.x};
        }
        const DVec unit = Scaled(axis, 1.0 / Length(axis));
        return ToFloat({unit.x, unit.y, unit.z, 0.0});
    }
    return ToFloat(Unit({cross.x, cross.y, cross.z, 1.0 + dot}));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    const DVec f = ToDouble(forward);
    const double forwardLength = Length(f);
    if (forwardLength <= kMinDirectionLength)
    {
        return Identity();
    }
    const DVec fn = Scaled(f, 1.0 / forwardLength);
    const DVec u = ToDouble(up);
    const double upLength = Length(u);
    const DVec right = CrossD(upLength > 0.0 ? Scaled(u, 1.0 / upLength) : u, fn);
    const double rightLength = Length(right);
    if (rightLength < 1e-6)
    {
        return FromToRotation(Vector3::Forward(), forward);
    }
    const DVec rn = Scaled(right, 1.0 / rightLength);
    return ToFloat(FromMatrix(rn, CrossD(fn, rn), fn));
}

Quaternion Quaternion::FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward)
{
    return ToFloat(FromMatrix(ToDouble(right), ToDouble(up), ToDouble(forward)));
}

Quaternion Quaternion::Inverse(const Quaternion& q)
{
    const float sqrNorm = Dot(q, q);
    if (sqrNorm == 0.0f)
    {
        return q;
    }
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    const DQuat relative = Multiply(Conjugate(Unit(ToDouble(a))), Unit(ToDouble(b)));
    const double vectorPart = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    return static_cast<float>(2.0 * std::atan2(vectorPart, std::abs(relative.w)) * DegreesPerRadian);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return ToFloat(SlerpDouble(a, b, Mathf::Clamp01(t)));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    return ToFloat(SlerpDouble(a, b, t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    const double s = Mathf::Clamp01(t);
    const double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
    const DQuat da = ToDouble(a), db = ToDouble(b);
    return ToFloat(Unit({da.x + (sign * db.x - da.x) * s, da.y + (sign * db.y - da.y) * s,
                         da.z + (sign * db.z - da.z) * s, da.w + (sign * db.w - da.w) * s}));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f)
    {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::EulerAngles() const
{
    const DQuat source = ToDouble(*this);
    if (Norm(source) == 0.0)
    {
        return Vector3::Zero();
    }
    const DQuat q = Unit(source);
    // Entries of the rotation matrix Ry * Rx * Rz that isolate each angle.
    const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ex = std::atan2(-m12, cosX);
    double ey = 0.0;
    double ez = 0.0;
    if (cosX > 1e-7)
    {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    else
    {
        // At the poles y and z turn about the same axis; fold both into y. Float rotations built at a pole
        // land within about 1e-15 of it here; folding anything closer than 1e-7 costs at most about 2e-7
        // radians, below what the float result resolves.
        ey = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ex * DegreesPerRadian), WrapDegrees(ey * DegreesPerRadian), WrapDegrees(ez * DegreesPerRadian)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    const DQuat q = Unit(ToDouble(*this));
    const double vectorPart = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (vectorPart == 0.0)
    {
        angle = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angle = WrapDegrees(2.0 * std::atan2(vectorPart, q.w) * DegreesPerRadian);
    axis = {static_cast<float>(q.x / vectorPart), static_cast<float>(q.y / vectorPart),
            static_cast<float>(q.z / vectorPart)};
}

Quaternion Quaternion::Normalized() const
{
    const DQuat q = ToDouble(*this);
    // The same limit as Vector3::Normalized: below it the direction is noise.
    return Norm(q) < kMinDirectionLength ? Identity() : ToFloat(Unit(q));
}

std::string Quaternion::ToString() const
{
    return FormatTuple({x, y, z, w});
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q)
{
    return out << q.ToString();
}

} // namespace Engine
